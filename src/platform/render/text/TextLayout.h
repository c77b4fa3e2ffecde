#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

class FontLibrary;

enum class HorizontalAlignment : std::uint8_t { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

// A named look for a styled span, written <style="gold_text">…</style> in a text.
struct TextStyle {
    Color color = Color::White();
    float sizeScale = 1.0f;
};

class TextStyleSheet {
public:
    void Set(std::string name, TextStyle style) { m_styles[std::move(name)] = style; }
    const TextStyle* Find(std::string_view name) const;
    // The game's styles: "gold_text".
    static const TextStyleSheet& Default();

private:
    std::map<std::string, TextStyle, std::less<>> m_styles;
};

struct TextSettings {
    float fontSize = 36.0f;
    Color color = Color::White();
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    // Extra space between lines in hundredths of the font size (negative pulls lines together).
    float lineSpacing = 0.0f;
    // Reads <style="name">, <color=#RRGGBB[AA]>, their closing tags and <br>; other tags stay as text.
    bool richText = true;
    bool wordWrap = true;
    const TextStyleSheet* styles = nullptr;
};

// One piece of a line drawn with one font, size and colour; x and y are its top-left in the box, y down.
struct TextRun {
    std::string text;
    int face = 0;
    int pixelSize = 0;
    Color color;
    // The colour came from a style or colour tag rather than from the settings.
    bool styled = false;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    // Size of the laid-out text itself (the preferred size of a label).
    float width = 0.0f;
    float height = 0.0f;
    int lineCount = 0;
    // Glyphs no font has, drawn as U+FFFD.
    int missingGlyphs = 0;
    bool invalidUtf8 = false;
};

// Lays the text out in a box of the given size (units are pixels of the font size): wraps at spaces and
// between CJK characters when word wrap is on and the box has a width, then aligns. A paragraph of shaped
// right-to-left text (mostly Arabic or Hebrew letters, in visual order) wraps from its end, so its top line
// holds the words read first. Never fails: bad bytes and missing glyphs become U+FFFD.
TextLayoutResult LayoutText(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                            Vector2 box);
// The largest whole font size in [minSize, maxSize] whose layout fits the box; minSize when none does.
int FitFontSize(FontLibrary& fonts, std::string_view text, TextSettings settings, Vector2 box, int minSize,
                int maxSize);

} // namespace Torvane::Platform
