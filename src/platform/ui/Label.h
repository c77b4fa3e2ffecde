#pragma once

#include "platform/render/text/TextLayout.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace Torvane::Platform {

class Texture;

// A text label: UTF-8 with optional rich-text styles, laid out in its rectangle. Auto-size picks the largest
// font size between the bounds that fits; switching it off keeps the size it found. Text is rasterised at
// the pixel size it is drawn at and kept until the text, its settings or that size change.
class Label : public Graphic, public ILayoutElement {
public:
    const std::string& Text() const { return m_text; }
    // Invalid UTF-8 and glyphs that no font has are drawn as U+FFFD and reported once in the log.
    void SetText(std::string text);

    float FontSize() const { return m_settings.fontSize; }
    void SetFontSize(float size) { m_settings.fontSize = size; }
    HorizontalAlignment Horizontal() const { return m_settings.horizontal; }
    VerticalAlignment Vertical() const { return m_settings.vertical; }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
        m_settings.horizontal = h, m_settings.vertical = v;
    }
    float LineSpacing() const { return m_settings.lineSpacing; }
    void SetLineSpacing(float spacing) { m_settings.lineSpacing = spacing; }
    bool RichText() const { return m_settings.richText; }
    void SetRichText(bool value) { m_settings.richText = value; }
    bool WordWrap() const { return m_settings.wordWrap; }
    void SetWordWrap(bool value) { m_settings.wordWrap = value; }
    // Null uses the game's default sheet (with "gold_text").
    void SetStyleSheet(const TextStyleSheet* styles) { m_settings.styles = styles; }

    bool AutoSize() const { return m_autoSize; }
    // Switching it off freezes the size last found.
    void SetAutoSize(bool enabled);
    void SetAutoSizeRange(float minSize, float maxSize) { m_minSize = minSize, m_maxSize = maxSize; }

    // Lays the text out now, in design units at the current rectangle; later reads use this layout.
    void ForceLayout();
    // Size of the laid-out text in design units (after ForceLayout or a draw).
    Vector2 RenderedSize();
    int LineCount();
    // Glyphs of the text that no font has, drawn as U+FFFD (in the same layout).
    int MissingGlyphs();
    // Width the text wants without wrapping, height at the current width.
    float PreferredWidth();
    float PreferredHeight();
    Vector2 PreferredSize() override { return {PreferredWidth(), PreferredHeight()}; }

    void Draw(Renderer& renderer, const Affine2D& localToScreen, const Rect& rect, float groupAlpha) override;

private:
    struct Key {
        std::string text;
        float fontSize = 0.0f;
        float lineSpacing = 0.0f;
        HorizontalAlignment horizontal{};
        VerticalAlignment vertical{};
        bool richText = false;
        bool wordWrap = false;
        const TextStyleSheet* styles = nullptr;
        Vector2 box;
        float pixelScale = 0.0f;
        bool operator==(const Key&) const = default;
    };
    Key MakeKey(Vector2 box, float pixelScale) const;
    // Measuring lays out in design units; drawing at the drawn pixel size, with images of the runs.
    const TextLayoutResult& LayoutFor(Vector2 box, float pixelScale, bool forDrawing);
    Vector2 Box() const;
    void ApplyAutoSize(Vector2 box);
    void Report(const TextLayoutResult& layout);

    std::string m_text;
    TextSettings m_settings;
    bool m_autoSize = false;
    float m_minSize = 10.0f;
    float m_maxSize = 72.0f;
    bool m_reported = false;

    Key m_measureKey;
    TextLayoutResult m_measure;
    Key m_drawKey;
    TextLayoutResult m_drawLayout;
    std::vector<std::shared_ptr<Texture>> m_runImages;
    // Layout groups ask for the preferred width every frame; it only changes with the text and settings.
    Key m_preferredKey;
    float m_preferredWidth = 0.0f;
};

} // namespace Torvane::Platform
