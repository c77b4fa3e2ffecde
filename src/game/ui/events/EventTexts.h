#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RectLayout.h"

namespace Torvane::Platform {
class GameObject;
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class FlyingIconsController;
class LerpText;
} // namespace Torvane::Utility::UI

namespace Torvane::UI {

// The centred card of an event dialog on the dialog's panel, with its title label; null without a panel.
Platform::GameObject* BuildEventCard(Platform::RectTransform* panel, float height,
                                     Platform::Handle<Platform::Label>& title);

// The hints the player holds now; 0 without data.
int PlayerHints();

// The player's hint count on a chip: the hint icon and a label that counts up to a new value.
struct HintCounter {
    Platform::GameObject* object = nullptr;
    Platform::Image* icon = nullptr;
    Platform::Label* count = nullptr;
    Utility::UI::LerpText* lerp = nullptr;
};
HintCounter BuildHintCounter(Platform::GameObject& parent, const Platform::RectLayoutSpec& spec);

// Hint icons of `iconSize` that fly from `source` to `target` over everything else on `root`, `count` of
// them at most, setting out up to `spreadRadius` apart.
Utility::UI::FlyingIconsController& BuildFlyingHints(Platform::GameObject& root, Platform::GameObject& source,
                                                     Platform::GameObject& target, int count,
                                                     float iconSize = 110.0f, float spreadRadius = 120.0f);

// Every icon of `icons` that arrives counts `lerp` up to the player's hints in `time` seconds and adds one
// to `arrived`, which must outlive the subscription.
Platform::EventSubscription
CountHintsOnArrival(const Platform::Handle<Utility::UI::FlyingIconsController>& icons,
                    Platform::Handle<Utility::UI::LerpText> lerp, double time, int& arrived);

// A race text: the key's text with "{value}" by the value and "{style_open}" / "{style_close}" (and the
// spellings of some translations) by the gold style's tags, put in before the text is shaped for its
// language, so a right-to-left text keeps its span and the value reads in its place.
std::string StyledEventText(std::string_view key, const std::string& value);

// The text of a key as it goes into another text: not yet shaped for a right-to-left language.
std::string UnshapedEventText(std::string_view key);

} // namespace Torvane::UI
