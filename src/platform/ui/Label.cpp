/*
 * Lays out text through two caches, one for measuring in design units and one for drawing at pixel
 * size. The size and count getters and Draw all go through LayoutFor, which fits the font size if
 * asked, compares a key of the inputs and lays out again only on a difference. Draw then places
 * the run images kept with the drawing layout.
 */
#include "platform/ui/Label.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/text/FontLibrary.h"
#include "platform/render/text/TextRasterizer.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <fmt/format.h>

namespace Torvane::Platform {

void Label::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    // New text may have new problems, so its warnings are allowed again; setting the same text
    // returns above and does not repeat them.
    m_reported = false;
}

void Label::SetAutoSize(bool enabled) {
    // Fits at once when switched on, so FontSize is up to date before the next layout. Switching
    // off changes nothing but the flag, which leaves the last fitted size in the settings.
    if (enabled && !m_autoSize) ApplyAutoSize(Box());
    m_autoSize = enabled;
}

Vector2 Label::Box() const {
    const auto* rt = GetGameObject().GetComponent<RectTransform>();
    return rt ? rt->GetRect().Size() : Vector2{};
}

// Holds what the layout is cached by; a new setting that affects layout has to be added here, or
// old results would be reused. The label's colour is left out because Draw applies it. The style
// sheet is compared by address, not by content.
Label::Key Label::MakeKey(Vector2 box, float pixelScale) const {
    return {m_text,
            m_settings.fontSize,
            m_settings.lineSpacing,
            m_settings.horizontal,
            m_settings.vertical,
            m_settings.richText,
            m_settings.wordWrap,
            m_settings.styles,
            box,
            pixelScale};
}

void Label::ApplyAutoSize(Vector2 box) {
    // Nothing can be fitted into an empty box, so the previous size stays.
    if (box.x <= 0.0f || box.y <= 0.0f) return;
    m_settings.fontSize = static_cast<float>(FitFontSize(FontLibrary::Shared(), m_text, m_settings, box,
                                                         static_cast<int>(std::lround(m_minSize)),
                                                         static_cast<int>(std::lround(m_maxSize))));
}

void Label::Report(const TextLayoutResult& layout) {
    if (m_reported) return;
    m_reported = true;
    if (layout.invalidUtf8)
        Log::Warning(fmt::format("[Text] Invalid UTF-8 in label '{}': shown with replacement characters",
                                 GetGameObject().Name()));
    if (layout.missingGlyphs > 0)
        Log::Warning(fmt::format("[Text] {} glyph(s) of label '{}' found in no font: shown as replacement",
                                 layout.missingGlyphs, GetGameObject().Name()));
}

// Returns a reference to one of the two caches; the next call of the same kind may overwrite it.
// Keeping them apart stops a measurement at scale 1 from discarding the images drawn at another
// scale.
const TextLayoutResult& Label::LayoutFor(Vector2 box, float pixelScale, bool forDrawing) {
    // Must come before the key is made, since the font size is part of it.
    if (m_autoSize) ApplyAutoSize(box);
    const Key key = MakeKey(box, pixelScale);
    const bool measuring = !forDrawing;
    Key& cachedKey = measuring ? m_measureKey : m_drawKey;
    TextLayoutResult& cached = measuring ? m_measure : m_drawLayout;
    // A matching key is not enough when text that is not empty has no runs: it is laid out again.
    if (cachedKey == key && !(cached.runs.empty() && !m_text.empty())) return cached;
    TextSettings scaled = m_settings;
    // Font size and box grow together, so the proportions hold: size 40 in a box 200 wide becomes
    // 80 in 400 at scale 2.
    scaled.fontSize = m_settings.fontSize * pixelScale;
    cached = LayoutText(FontLibrary::Shared(), m_text, scaled, box * pixelScale);
    cachedKey = key;
    Report(cached);
    if (!measuring) {
        // Images are rebuilt with the drawing layout, in the order of its runs, because Draw pairs
        // them by index.
        m_runImages.clear();
        for (const TextRun& run : cached.runs)
            m_runImages.push_back(RasterizeRun(FontLibrary::Shared(), run));
    }
    return cached;
}

void Label::ForceLayout() {
    LayoutFor(Box(), 1.0f, false);
}

Vector2 Label::RenderedSize() {
    const TextLayoutResult& r = LayoutFor(Box(), 1.0f, false);
    return {r.width, r.height};
}

int Label::LineCount() {
    return LayoutFor(Box(), 1.0f, false).lineCount;
}

int Label::MissingGlyphs() {
    return LayoutFor(Box(), 1.0f, false).missingGlyphs;
}

float Label::PreferredWidth() {
    // The empty box and zero scale keep the rectangle out of the key, so resizing the label does
    // not force a new measurement. The zero is only a key value; the layout below uses the
    // unscaled font size.
    const Key key = MakeKey({}, 0.0f);
    if (key == m_preferredKey) return m_preferredWidth;
    TextSettings s = m_settings;
    s.wordWrap = false;
    m_preferredWidth = LayoutText(FontLibrary::Shared(), m_text, s, {}).width;
    m_preferredKey = key;
    return m_preferredWidth;
}

float Label::PreferredHeight() {
    return RenderedSize().y;
}

void Label::Draw(Renderer& renderer, const Affine2D& localToScreen, const Rect& rect, float groupAlpha) {
    // The square root of the area factor gives one scale for both axes; the absolute value is
    // needed because a y flip makes the determinant negative. Scales of 2 and -2 give -4, hence 2.
    const float pixelScale = std::sqrt(std::fabs(localToScreen.Determinant()));
    if (pixelScale <= 0.0f || m_text.empty()) return;
    const TextLayoutResult& layout = LayoutFor(rect.Size(), pixelScale, true);
    const Color base = DrawColor(groupAlpha);
    for (std::size_t i = 0; i < layout.runs.size() && i < m_runImages.size(); ++i) {
        const Texture* image = m_runImages[i].get();
        if (image == nullptr) continue;
        const TextRun& run = layout.runs[i];
        // Runs are placed from the box's top-left corner, y down, in pixels of the drawn size.
        const float w = static_cast<float>(image->Width()) / pixelScale;
        const float h = static_cast<float>(image->Height()) / pixelScale;
        // Turns the run's downward offset into the rectangle's upward y. With the top at 100,
        // run.y 20, an image 40 high and scale 2, the bottom edge is 100 - 10 - 20 = 70.
        const Rect local{rect.x + run.x / pixelScale, rect.YMax() - run.y / pixelScale - h, w, h};
        // Styled spans keep their own colour; the rest take the label's, which can change without a relayout.
        const Color own = run.styled ? run.color : GetColor();
        // base.a already contains the label's, the tint's and the groups' alpha, so a styled run
        // multiplies its own alpha onto it and others use 1.
        const Color tint{own.r * StateTint().r, own.g * StateTint().g, own.b * StateTint().b,
                         (run.styled ? run.color.a : 1.0f) * base.a};
        renderer.DrawQuad(
            TransformedCorners(localToScreen, local), image,
            {0.0f, 0.0f, static_cast<float>(image->Width()), static_cast<float>(image->Height())}, tint);
    }
}

} // namespace Torvane::Platform
