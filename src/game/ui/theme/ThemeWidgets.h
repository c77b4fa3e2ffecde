#pragma once

#include "game/ui/theme/Theme.h"
#include "platform/core/Component.h"
#include "platform/ui/RectLayout.h"

#include <string>
#include <string_view>

namespace Torvane::Platform {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI::Theme {

class SlicedImage;

// Placements in the parent's rectangle, in design units (y up).
Platform::RectLayoutSpec Fill(float inset = 0.0f);
// A band across the parent's width, `height` tall, its top `fromTop` below the parent's top.
Platform::RectLayoutSpec TopBand(float height, float fromTop = 0.0f, float sideInset = 0.0f);
Platform::RectLayoutSpec BottomBand(float height, float fromBottom = 0.0f, float sideInset = 0.0f);
// A fixed size at a point of the parent given as fractions (0.5, 0.5 the centre), moved by `offset`.
Platform::RectLayoutSpec At(Platform::Vector2 anchor, Platform::Vector2 size, Platform::Vector2 offset = {});

Platform::GameObject& Node(Platform::GameObject& parent, std::string name,
                           const Platform::RectLayoutSpec& spec);

Platform::Label& Text(Platform::GameObject& parent, std::string name, std::string text, TextRole role,
                      const Platform::RectLayoutSpec& spec,
                      Platform::HorizontalAlignment alignment = Platform::HorizontalAlignment::Center);

SlicedImage& Panel(Platform::GameObject& parent, std::string name, PanelStyle style,
                   const Platform::RectLayoutSpec& spec);

Platform::Image& Icon(Platform::GameObject& parent, std::string name, std::string_view sprite,
                      const Platform::RectLayoutSpec& spec, Platform::Color tint = Palette::TEXT_PRIMARY);

struct ThemedButton {
    Platform::GameObject* object = nullptr;
    Platform::Button* button = nullptr;
    Platform::Label* label = nullptr;
    Platform::Image* icon = nullptr;
};

// The frame of a full screen on its panel: the deep background over the whole screen and the content
// column (below) that the screen builds in; answers the column.
Platform::GameObject& FullScreenColumn(Platform::GameObject& panel);

// A button of the style with its text (and an icon on its leading side when named). Pressed darkens.
ThemedButton Button(Platform::GameObject& parent, std::string name, std::string text, ButtonStyle style,
                    const Platform::RectLayoutSpec& spec, std::string_view icon = {});

// The middle column of a screen: the parent's width less the margins, but never wider than the phone's
// design width, so that a tablet shape keeps the phone's proportions with the background around them.
class ContentColumn final : public Platform::Component {
public:
    float m_sideMargin = Spacing::MARGIN;

protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

// Keeps a root canvas on the design resolution: scaled by the height on phone and tablet shapes, and by
// the width on screens narrower than the design, so that nothing is cut at the sides.
class CanvasFit final : public Platform::Component {
protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

} // namespace Torvane::UI::Theme

namespace Torvane::UI::Theme {

// Marks a node that keeps reading left to right when its screen mirrors for a right-to-left language
// (the logo, pictures with writing in them). Texts keep reading by themselves.
class KeepUnmirrored final : public Platform::Component {};

} // namespace Torvane::UI::Theme
