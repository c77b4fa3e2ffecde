/*
 * Finds font files through fontconfig, opens them with SDL_ttf and picks a face for each
 * character. Faces are tried at a small size once, at construction, and those probes later answer
 * which glyphs a face has. Fonts for drawing are opened on demand by face and pixel size and
 * cached until the library is destroyed. A face is known by its index, which is also its place in
 * the fallback order.
 */
#include "platform/render/text/FontLibrary.h"

#include "platform/core/Log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace Torvane::Platform {

namespace {
// Probes serve to open the file and look up glyphs, neither of which depends on the drawing size.
constexpr int PROBE_SIZE = 16;
constexpr int MAX_PIXEL_SIZE = 512;

std::unique_ptr<FontLibrary>& SharedSlot() {
    static std::unique_ptr<FontLibrary> library;
    return library;
}

// The file of exactly this family; fontconfig would otherwise hand back its nearest substitute.
std::string FindFamilyFile(const char* family) {
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must run before the match: the first applies the user's configuration,
    // the second fills in values the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        // Both strings belong to the match, so the path is copied before the match is destroyed.
        // The family comparison ignores case; a substitute family leaves the result empty.
        if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            strcasecmp(reinterpret_cast<const char*>(matchedFamily), family) == 0)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}
// The script whose own face should draw the glyph, for the scripts that have one.
const char* ScriptOf(char32_t cp) {
    if ((cp >= 0x0600 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return "Arab";
    if ((cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF)) return "Deva";
    // One wide block covers Chinese, kana and Korean, and the inner test picks out the Korean
    // parts: U+AC00 gives "Hang", while U+4E2D and the kana U+3042 give "Hani". The Hangul letters
    // from U+1100 lie outside the block and have their own test.
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF))
        return (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF) ? "Hang" : "Hani";
    if (cp >= 0x1100 && cp <= 0x11FF) return "Hang";
    return nullptr;
}
} // namespace

FontLibrary::FontLibrary(std::vector<FontFace> faces) {
    // SDL_ttf counts its starts, so every library holds one of its own.
    m_ttfStarted = TTF_Init() == 0;
    if (!m_ttfStarted) {
        Log::Error(fmt::format("[Text] Font engine not started: {}", TTF_GetError()));
        // With no faces left the loop below opens nothing, and the other methods answer as for an
        // empty library.
        faces.clear();
    }
    for (FontFace& face : faces) {
        TTF_Font* probe = TTF_OpenFont(face.path.c_str(), PROBE_SIZE);
        if (probe == nullptr) {
            Log::Warning(fmt::format("[Text] Font not opened: {} ({})", face.path, TTF_GetError()));
            continue;
        }
        // Face and probe are added together, so one index serves both lists. A face that does not
        // open is skipped, and those after it move up one place.
        m_faces.push_back(std::move(face));
        m_probes.push_back(probe);
    }
    if (m_faces.empty()) Log::Error("[Text] No usable font: text will not be drawn");
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last. Pointers handed
    // out by Font() end here too.
    for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
    for (TTF_Font* probe : m_probes) TTF_CloseFont(probe);
    if (m_ttfStarted) TTF_Quit();
}

std::vector<FontFace> FontLibrary::FindDefaultFaces() {
    struct Wanted {
        std::vector<const char*> families;
        const char* script;
    };
    const std::vector<Wanted> wanted{
        {{"DejaVu Sans", "Noto Sans"}, "Latn"},
        {{"Noto Naskh Arabic"}, "Arab"},
        {{"Noto Sans Devanagari"}, "Deva"},
        {{"Droid Sans Fallback"}, "Hani"},
        // Droid Sans Fallback has only a few Hangul syllables.
        {{"NanumGothic"}, "Hang"},
    };
    std::vector<FontFace> faces;
    if (FcInit() == FcFalse) {
        Log::Error("[Text] fontconfig not available");
        return faces;
    }
    for (const Wanted& w : wanted) {
        std::string path;
        const char* family = nullptr;
        for (const char* candidate : w.families) {
            path = FindFamilyFile(candidate);
            family = candidate;
            // Stops at the first installed family, leaving its name in `family` to go with the
            // path.
            if (!path.empty()) break;
        }
        if (path.empty()) {
            Log::Warning(fmt::format("[Text] Font family not found: {}", w.families.front()));
            continue;
        }
        faces.push_back({family, path, w.script});
    }
    // The files are all we keep; releasing fontconfig's tables saves memory for the whole run.
    FcFini();
    return faces;
}

FontLibrary& FontLibrary::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<FontLibrary>(FindDefaultFaces());
    return *slot;
}

void FontLibrary::ResetShared() {
    // Closes the shared fonts, so references from Shared() and font pointers obtained through it
    // must not be used afterwards.
    SharedSlot().reset();
}

int FontLibrary::FaceFor(char32_t codepoint, int preferred) const {
    // The range check lets callers pass -1 as `preferred` when they have no face yet.
    const auto provides = [&](int face) {
        return face >= 0 && face < FaceCount() &&
               TTF_GlyphIsProvided32(m_probes[static_cast<std::size_t>(face)], codepoint) != 0;
    };
    // A script's own face wins over a general face that also covers it (DejaVu has basic Arabic forms).
    if (const char* script = ScriptOf(codepoint)) {
        for (int face = 0; face < FaceCount(); ++face)
            if (m_faces[static_cast<std::size_t>(face)].script == script && provides(face)) return face;
    }
    if (provides(preferred)) return preferred;
    for (int face = 0; face < FaceCount(); ++face)
        if (provides(face)) return face;
    return -1;
}

TTF_Font* FontLibrary::Font(int face, int pixelSize) {
    if (face < 0 || face >= FaceCount()) return nullptr;
    // Clamped before the key is made, so sizes 600 and 900 share the one entry for 512.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const auto key = std::make_pair(face, pixelSize);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    const FontFace& f = m_faces[static_cast<std::size_t>(face)];
    TTF_Font* font = TTF_OpenFont(f.path.c_str(), pixelSize);
    if (font == nullptr) {
        Log::Warning(fmt::format("[Text] Font not opened: {} ({})", f.path, TTF_GetError()));
        // A failure is not cached, so the next request tries the file again.
        return nullptr;
    }
    if (!f.script.empty()) TTF_SetFontScriptName(font, f.script.c_str());
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    m_fonts.emplace(key, font);
    return font;
}

} // namespace Torvane::Platform
