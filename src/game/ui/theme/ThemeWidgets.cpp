/*
 * Builds the themed interface tree: layout helpers describe a place in the parent, Node creates an
 * object there, and the widget builders add components styled from the theme. Text, Icon and Panel
 * each make one node, and Button combines a frame with an optional icon and label as children.
 * Objects are created in the parent's scene, and the returned references and pointers refer to
 * components on those nodes. Two further components refit the content column and the canvas
 * scaling on waking and on each update, so they follow changes of size.
 */
#include "game/ui/theme/ThemeWidgets.h"

#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace Torvane::UI::Theme {

// On stretched anchors sizeDelta is added to the parent's size, so an inset of 12 makes the node
// 24 smaller in each direction.
Platform::RectLayoutSpec Fill(float inset) {
    Platform::RectLayoutSpec spec;
    Platform::Stretch(spec);
    spec.sizeDelta = {-2.0f * inset, -2.0f * inset};
    return spec;
}

// Anchors and pivot all lie on the parent's top edge, so the position places the band's own top.
// As y points up, moving down by fromTop needs the minus sign.
Platform::RectLayoutSpec TopBand(float height, float fromTop, float sideInset) {
    Platform::RectLayoutSpec spec;
    spec.anchorMin = {0.0f, 1.0f};
    spec.anchorMax = {1.0f, 1.0f};
    spec.pivot = {0.5f, 1.0f};
    spec.anchoredPosition = {0.0f, -fromTop};
    spec.sizeDelta = {-2.0f * sideInset, height};
    return spec;
}

// The mirror of TopBand: the pivot is on the bottom edge, so a positive fromBottom lifts the band.
Platform::RectLayoutSpec BottomBand(float height, float fromBottom, float sideInset) {
    Platform::RectLayoutSpec spec;
    spec.anchorMin = {0.0f, 0.0f};
    spec.anchorMax = {1.0f, 0.0f};
    spec.pivot = {0.5f, 0.0f};
    spec.anchoredPosition = {0.0f, fromBottom};
    spec.sizeDelta = {-2.0f * sideInset, height};
    return spec;
}

// Both anchors fall on one point, so sizeDelta is the node's full size and does not change with
// the parent's.
Platform::RectLayoutSpec At(Platform::Vector2 anchor, Platform::Vector2 size, Platform::Vector2 offset) {
    Platform::RectLayoutSpec spec;
    spec.anchorMin = anchor;
    spec.anchorMax = anchor;
    spec.pivot = {0.5f, 0.5f};
    spec.anchoredPosition = offset;
    spec.sizeDelta = size;
    return spec;
}

Platform::GameObject& Node(Platform::GameObject& parent, std::string name,
                           const Platform::RectLayoutSpec& spec) {
    Platform::GameObject& node = parent.GetScene().CreateObject(std::move(name), &parent);
    // The rect transform is ensured before the layout is set, since a layout needs one to act on.
    Platform::EnsureRectTransform(node).SetSpec(spec);
    return node;
}

Platform::Label& Text(Platform::GameObject& parent, std::string name, std::string text, TextRole role,
                      const Platform::RectLayoutSpec& spec, Platform::HorizontalAlignment alignment) {
    Platform::Label& label = Node(parent, std::move(name), spec).AddComponent<Platform::Label>();
    label.SetFontSize(FontSize(role));
    label.SetColor(TextColor(role));
    // The label is given a pointer, which stays valid because TextStyles() returns a static
    // object.
    label.SetStyleSheet(&TextStyles());
    label.SetAlignment(alignment, Platform::VerticalAlignment::Middle);
    // Labels take no pointer hits, so a press on a button's text reaches the button's own graphic.
    label.SetRaycastTarget(false);
    // Long translations shrink to fit, never below the smallest legible size.
    label.SetAutoSizeRange(TypeSize::MINIMUM, FontSize(role));
    label.SetAutoSize(true);
    label.SetText(std::move(text));
    return label;
}

SlicedImage& Panel(Platform::GameObject& parent, std::string name, PanelStyle style,
                   const Platform::RectLayoutSpec& spec) {
    SlicedImage& image = Node(parent, std::move(name), spec).AddComponent<SlicedImage>();
    const std::string_view sprite = PanelSprite(style);
    image.SetSprite(UiSprite(sprite));
    image.SetCorner(SpriteCorner(sprite), SpriteCorner(sprite));
    // This fill shows only when the sprite could not be loaded; otherwise it is replaced by white
    // below.
    image.SetColor(style == PanelStyle::Dialog ? Palette::RAISED : Palette::PANEL);
    // The art is drawn in its own colours; the tint only lightens or darkens it.
    if (!image.GetSprite().IsEmpty()) image.SetColor(Platform::Color::White());
    return image;
}

Platform::Image& Icon(Platform::GameObject& parent, std::string name, std::string_view sprite,
                      const Platform::RectLayoutSpec& spec, Platform::Color tint) {
    Platform::Image& image = Node(parent, std::move(name), spec).AddComponent<Platform::Image>();
    image.SetSprite(UiSprite(sprite));
    image.SetColor(tint);
    image.SetRaycastTarget(false);
    return image;
}

// The graphic that receives presses goes on the button's own object, and the icon and label become
// its children. In the result, icon is null when no icon was named, and label is null only for an
// icon button without text, so callers must check them in those cases.
ThemedButton Button(Platform::GameObject& parent, std::string name, std::string text, ButtonStyle style,
                    const Platform::RectLayoutSpec& spec, std::string_view icon) {
    ThemedButton made;
    Platform::GameObject& object = Node(parent, std::move(name), spec);
    made.object = &object;
    Platform::Graphic* target = nullptr;
    if (style == ButtonStyle::Icon) {
        // A transparent hit area around the icon.
        Platform::Image& area = object.AddComponent<Platform::Image>();
        area.SetColor(Platform::Color::Clear());
        target = &area;
    } else {
        SlicedImage& frame = object.AddComponent<SlicedImage>();
        const std::string_view sprite = ButtonSprite(style);
        frame.SetSprite(UiSprite(sprite));
        frame.SetCorner(SpriteCorner(sprite), SpriteCorner(sprite));
        // The palette fill stands in for missing art, so the button's style can still be told by
        // its colour.
        if (frame.GetSprite().IsEmpty())
            frame.SetColor(style == ButtonStyle::Primary       ? Palette::GOLD
                           : style == ButtonStyle::Destructive ? Palette::NEGATIVE
                                                               : Palette::PANEL);
        target = &frame;
    }
    Platform::Button& button = object.AddComponent<Platform::Button>();
    button.SetTargetGraphic(target);
    Platform::ColorBlock colors;
    colors.pressed = {0.85f, 0.85f, 0.85f, 1.0f};
    colors.highlighted = Platform::Color::White();
    colors.selected = Platform::Color::White();
    button.SetColors(colors);
    made.button = &button;

    // On a framed button the icon measures 96 * 0.75 = 72. In the icon style it fills the button
    // less an inset, so no fixed size is needed.
    const float iconSize = style == ButtonStyle::Icon ? 0.0f : Metrics::ICON_SIZE * 0.75f;
    if (!icon.empty()) {
        const Platform::Color tint =
            style == ButtonStyle::Icon ? Palette::TEXT_PRIMARY : ButtonTextColor(style);
        // The offset is to the icon's centre: 48 + 72 / 2 = 84 from the left edge leaves a margin
        // of 48 before the icon.
        Platform::RectLayoutSpec place = style == ButtonStyle::Icon ? Fill(Spacing::UNIT)
                                                                    : At({0.0f, 0.5f}, {iconSize, iconSize},
                                                                         {Spacing::MARGIN + iconSize / 2, 0});
        made.icon = &Icon(object, "Icon", icon, place, tint);
    }
    // Framed buttons get a label even for empty text, so a caller can fill it in later.
    if (!text.empty() || style != ButtonStyle::Icon) {
        // The space kept before the text: 48 + 72 + 24 = 144 with an icon, or 36 without, the same
        // as on the trailing side.
        const float leading = icon.empty() ? Spacing::WIDE_GAP : Spacing::MARGIN + iconSize + Spacing::GAP;
        Platform::RectLayoutSpec place = Fill();
        // Unequal sides need a shift of half their difference. With a centred pivot, a button 600
        // wide with an icon has a label 600 - 180 = 420 wide, shifted by 54, which spans 144 to
        // 564.
        place.anchoredPosition = {(leading - Spacing::WIDE_GAP) / 2.0f, 4.0f};
        place.sizeDelta = {-(leading + Spacing::WIDE_GAP), -Spacing::UNIT * 2};
        made.label = &Text(object, "Label", std::move(text), TextRole::Button, place);
        // Replaces the colour Text() took from the role, since accent fills need dark text.
        made.label->SetColor(ButtonTextColor(style));
        made.label->SetWordWrap(false);
    }
    return made;
}

// Background and column are siblings under the panel, so the background still covers the full
// width when the column is narrowed.
Platform::GameObject& FullScreenColumn(Platform::GameObject& panel) {
    Node(panel, "Background", Fill()).AddComponent<Platform::Image>().SetColor(Palette::BACKGROUND);
    Platform::GameObject& column = Node(panel, "Column", Fill());
    column.AddComponent<ContentColumn>();
    return column;
}

// Centres the column with a fixed width and full-height anchors, and keeps the vertical size and
// position already in the layout. With the margin of 48, a parent 2000 wide gives 1242 - 96 =
// 1146, and one 1000 wide gives 904.
void ContentColumn::Fit() {
    auto* rect = GetGameObject().GetComponent<Platform::RectTransform>();
    if (rect == nullptr) return;
    const Platform::RectTransform* parent = rect->ParentRect();
    const float parentWidth = parent != nullptr ? parent->GetRect().width : Metrics::DESIGN_WIDTH;
    const float width = std::min(parentWidth, Metrics::MAX_CONTENT_WIDTH) - 2.0f * m_sideMargin;
    Platform::RectLayoutSpec spec = rect->Spec();
    spec.anchorMin = {0.5f, 0.0f};
    spec.anchorMax = {0.5f, 1.0f};
    // A parent narrower than the two margins gives a width of 0, not a negative one.
    spec.sizeDelta = {std::max(width, 0.0f), spec.sizeDelta.y};
    rect->SetSpec(spec);
}

// Compares the screen with the design shape, 1242 / 2688 or about 0.462. 1080 by 2400 is 0.45 and
// scales by width (0), while 1080 by 1920 is 0.5625 and scales by height (1).
void CanvasFit::Fit() {
    auto* canvas = GetGameObject().GetComponent<Platform::Canvas>();
    if (canvas == nullptr) return;
    const float aspect = Aspect(Platform::Screen::Width(), Platform::Screen::Height());
    canvas->SetMatchWidthOrHeight(aspect < Metrics::DESIGN_WIDTH / Metrics::DESIGN_HEIGHT ? 0.0f : 1.0f);
}

} // namespace Torvane::UI::Theme
