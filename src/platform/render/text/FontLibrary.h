#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font; // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace Torvane::Platform {

struct FontFace {
    std::string family;
    std::string path;
    // ISO 15924 tag given to the shaper for this face ("Deva" makes HarfBuzz form Devanagari clusters).
    std::string script;
};

// The fonts text is drawn with, in fallback order: each glyph comes from the first face that has it, and a
// run keeps its face while that face still has the next glyph, so shaping clusters stay in one font.
class FontLibrary {
public:
    explicit FontLibrary(std::vector<FontFace> faces);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Latin, Greek and Cyrillic (DejaVu Sans, else Noto Sans), Arabic (Noto Naskh Arabic), Devanagari (Noto
    // Sans Devanagari), Chinese and Japanese (Droid Sans Fallback), Korean (NanumGothic), found through
    // fontconfig. A missing face is logged and left out.
    static std::vector<FontFace> FindDefaultFaces();
    // The process-wide library of the default faces, made on first use.
    static FontLibrary& Shared();
    // Drops the shared library (tests; the next Shared() builds it again).
    static void ResetShared();

    int FaceCount() const { return static_cast<int>(m_faces.size()); }
    const FontFace& Face(int index) const { return m_faces.at(static_cast<std::size_t>(index)); }
    // The face for a glyph: `preferred` when it has the glyph, else the first face that has it; -1 if none.
    int FaceFor(char32_t codepoint, int preferred) const;
    // The face opened at a pixel size (clamped to 1..512); null when the file cannot be opened.
    TTF_Font* Font(int face, int pixelSize);

private:
    std::vector<FontFace> m_faces;
    std::vector<TTF_Font*> m_probes;
    std::map<std::pair<int, int>, TTF_Font*> m_fonts;
    bool m_ttfStarted = false;
};

} // namespace Torvane::Platform
