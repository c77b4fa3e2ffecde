/*
 * Draws the text of one laid-out run into a texture, with the face and pixel size the layout
 * measured it in.
 */
#include "platform/render/text/TextRasterizer.h"

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/render/text/FontLibrary.h"
#include "platform/render/text/TextLayout.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

namespace Torvane::Platform {

std::shared_ptr<Texture> RasterizeRun(FontLibrary& fonts, const TextRun& run) {
    // Handled before rendering because SDL_ttf treats zero-width text as an error, which would log
    // a warning.
    if (run.text.empty()) return nullptr;
    TTF_Font* font = fonts.Font(run.face, run.pixelSize);
    if (font == nullptr) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::Warning(fmt::format("[Text] Text not drawn: {}", TTF_GetError()));
        return nullptr;
    }
    return Texture::FromSurface(surface);
}

} // namespace Torvane::Platform
