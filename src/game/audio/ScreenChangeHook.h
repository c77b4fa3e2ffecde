#pragma once

#include "game/ui/ScreenType.h"
#include "platform/core/Event.h"

namespace Torvane::Audio {

// Where the audio hears of screen changes. The screen manager raises it with the previous and the next
// screen on every change; the audio manager listens in group B of the background-music test.
class ScreenChangeHook {
public:
    static Platform::Event<UI::ScreenType, UI::ScreenType>& OnScreenChanged() {
        static Platform::Event<UI::ScreenType, UI::ScreenType> event;
        return event;
    }
};

} // namespace Torvane::Audio
