/*
 * Draws tinted, optionally textured quads through an SDL_Renderer. A frame runs BeginFrame, then
 * DrawQuad and SetClip calls, then EndFrame, which has the subclass present it. Textures are
 * copied to SDL on first use and kept in m_uploads by id; EndFrame drops the copies whose source
 * Texture is gone. DrawQuad picks a rectangle copy for upright quads and two triangles for the
 * rest.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Torvane::Platform {

namespace {
Uint8 ToByte(float channel) {
    // Rounds to nearest: 0.5 gives 127.5 and so 128, while 2.0 is clamped and gives 255.
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Renderer::Renderer(SDL_Renderer* renderer) : m_renderer(renderer) {}

// Frees no uploads: a subclass must call ReleaseUploads while its SDL_Renderer still exists.
Renderer::~Renderer() = default;

void Renderer::ReleaseUploads() {
    for (auto& [id, upload] : m_uploads) SDL_DestroyTexture(upload.texture);
    m_uploads.clear();
}

PixelSize Renderer::OutputSize() const {
    PixelSize size;
    if (SDL_GetRendererOutputSize(m_renderer, &size.width, &size.height) != 0) return {};
    return size;
}

void Renderer::BeginFrame(Color clear) {
    m_quads = 0;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(m_renderer);
}

SDL_Texture* Renderer::Upload(const Texture& texture) {
    auto it = m_uploads.find(texture.Id());
    // A cached copy is returned without a look at the surface, so later changes to its pixels do
    // not show.
    if (it != m_uploads.end()) return it->second.texture;
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(m_renderer, texture.Surface());
    if (uploaded == nullptr) {
        Log::Warning(fmt::format("[Render] Texture upload failed: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    // The weak reference keeps no texture alive; it only lets EndFrame see that the last owner is
    // gone.
    m_uploads.emplace(texture.Id(), Uploaded{texture.weak_from_this(), uploaded});
    return uploaded;
}

void Renderer::DrawQuad(const std::array<Vector2, 4>& corners, const Texture* texture, const Rect& source,
                        Color tint) {
    if (tint.a <= 0.0f) return;
    SDL_Texture* native = nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (texture != nullptr) {
        native = Upload(*texture);
        if (native == nullptr) return;
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        // Pixels become fractions for the triangle path: x 64 and width 32 in a 128-wide texture
        // give u0 0.5 and u1 0.75.
        u0 = source.x / w;
        u1 = source.XMax() / w;
        v0 = source.y / h;
        v1 = source.YMax() / h;
    }
    const SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    // Quads that are fully transparent or whose upload failed have returned by now and are not
    // counted.
    ++m_quads;
    // Upright or mirrored rectangles (nearly every quad of the game) are copied as rectangles: exact for
    // small images and much cheaper in software than triangles.
    const Vector2 tl = corners[3];
    const Vector2 br = corners[1];
    // The comparison is exact, and a quad turned by 90 degrees fails it too and goes to triangles.
    if (corners[2].x == br.x && corners[2].y == tl.y && corners[0].x == tl.x && corners[0].y == br.y) {
        // Edges snap to whole pixels so that neighbouring quads (board squares) meet without seams.
        const int x0 = static_cast<int>(std::lround(std::min(tl.x, br.x)));
        const int y0 = static_cast<int>(std::lround(std::min(tl.y, br.y)));
        // Width comes from the rounded edges: 10.4 to 20.6 gives x 10 and width 11, and a
        // neighbour starting at 20.6 begins at 21.
        const SDL_Rect dst{x0, y0, static_cast<int>(std::lround(std::max(tl.x, br.x))) - x0,
                           static_cast<int>(std::lround(std::max(tl.y, br.y))) - y0};
        if (native == nullptr) {
            SDL_SetRenderDrawBlendMode(m_renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(m_renderer, &dst);
            return;
        }
        const SDL_Rect src{static_cast<int>(source.x), static_cast<int>(source.y),
                           static_cast<int>(source.width), static_cast<int>(source.height)};
        // Taking min and max removed the orientation from dst, so mirroring is passed as flip
        // flags.
        const int flip = (br.x < tl.x ? SDL_FLIP_HORIZONTAL : 0) | (br.y < tl.y ? SDL_FLIP_VERTICAL : 0);
        // Software drawing of an opaque image is several times faster without blending.
        SDL_SetTextureBlendMode(native, texture->IsOpaque() && color.a == 255 ? SDL_BLENDMODE_NONE
                                                                              : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(native, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(native, color.a);
        SDL_RenderCopyEx(m_renderer, native, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const std::array<SDL_Vertex, 4> vertices{{
        {{corners[3].x, corners[3].y}, color, {u0, v0}},
        {{corners[2].x, corners[2].y}, color, {u1, v0}},
        {{corners[1].x, corners[1].y}, color, {u1, v1}},
        {{corners[0].x, corners[0].y}, color, {u0, v1}},
    }};
    static constexpr std::array<int, 6> INDICES{0, 1, 2, 0, 2, 3};
    if (native != nullptr) {
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        // An earlier rectangle draw may have left its tint on this texture; here the tint travels
        // in the vertices, so the modulation goes back to neutral.
        SDL_SetTextureColorMod(native, 255, 255, 255);
        SDL_SetTextureAlphaMod(native, 255);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(m_renderer, native, vertices.data(), 4, INDICES.data(), 6);
}

void Renderer::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                     std::max(0, static_cast<int>(std::ceil(clip->width))),
                     std::max(0, static_cast<int>(std::ceil(clip->height)))};
    SDL_RenderSetClipRect(m_renderer, &r);
}

void Renderer::EndFrame() {
    Present();
    // Runs after Present, so a copy used in this frame outlives its drawing. It is destroyed by
    // hand because erasing the entry drops only the raw pointer.
    std::erase_if(m_uploads, [](auto& entry) {
        if (!entry.second.source.expired()) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

} // namespace Torvane::Platform
