/*
 * Renders into an SDL surface held in memory and reads the result back. Create makes the surface
 * and a software renderer on it and hands both to the object, which frees them. Drawing goes
 * through the base class; EndFrame calls Present, and after that PixelAt and SavePng see the
 * finished pixels. SavePng encodes into a byte buffer through a small SDL stream before any file
 * is touched.
 */
#include "platform/render/HeadlessRenderer.h"

#include "platform/core/Log.h"
#include "platform/io/Files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace Torvane::Platform {

HeadlessRenderer::HeadlessRenderer(Key, SDL_Surface* surface, SDL_Renderer* renderer)
    : Renderer(renderer), m_surface(surface) {}

HeadlessRenderer::~HeadlessRenderer() {
    // Order matters: the uploaded textures belong to the renderer, and the renderer draws into the
    // surface, so each goes before what it depends on. The base destructor runs too late for this.
    ReleaseUploads();
    SDL_DestroyRenderer(Native());
    SDL_FreeSurface(m_surface);
}

namespace {

Error Refusal(std::string message) {
    Log::Warning("[Render] " + message);
    return Error{std::move(message)};
}

// An SDL stream that appends everything written to a byte buffer, so that a PNG can be encoded in memory
// and then written atomically.
SDL_RWops* OpenBufferStream(std::vector<std::uint8_t>& buffer) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the buffer, which must outlive it.
    stream->hidden.unknown.data1 = &buffer;
    stream->size = [](SDL_RWops* self) {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // Only "where am I" is answered: the encoder writes front to back.
    stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        // Writes append, so the position is the buffer's size; a zero offset from the current
        // place or from the end gives it.
        if (offset != 0 || whence == RW_SEEK_SET) return -1;
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size * count);
        // SDL expects the number of objects, not bytes: size 4 and count 3 append 12 bytes and
        // answer 3.
        return count;
    };
    stream->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

} // namespace

Result<std::unique_ptr<HeadlessRenderer>> HeadlessRenderer::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        return Refusal(fmt::format("Headless image of {}x{} pixels refused", width, height));
    }
    // RGBA32 lays the bytes out as R, G, B, A on either endianness, which PixelAt relies on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return Refusal(fmt::format("Headless image not created: {}", SDL_GetError()));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return Refusal(fmt::format("Software renderer not created: {}", SDL_GetError()));
    }
    return std::make_unique<HeadlessRenderer>(Key{}, surface, renderer);
}

std::uint32_t HeadlessRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    // Rows are pitch bytes apart, which may exceed width times 4. With pitch 40, pixel (2, 1)
    // starts at byte 48.
    const auto* p = static_cast<const std::uint8_t*>(m_surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * m_surface->pitch + static_cast<std::ptrdiff_t>(x) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

Result<void> HeadlessRenderer::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> png;
    SDL_RWops* stream = OpenBufferStream(png);
    // The last argument, 1, has SDL_image close the stream, which frees it but leaves png intact.
    if (stream == nullptr || IMG_SavePNG_RW(m_surface, stream, 1) != 0) {
        return Refusal(fmt::format("Screenshot not written: {} ({})", path, IMG_GetError()));
    }
    if (Result<void> written = Files::WriteBytes(path, png); !written) {
        return Refusal(fmt::format("Screenshot not written: {} ({})", path, written.Message()));
    }
    return Success();
}

void HeadlessRenderer::Present() {
    // SDL may still hold queued draw commands; flushing puts them into the surface.
    SDL_RenderFlush(Native());
}

} // namespace Torvane::Platform
