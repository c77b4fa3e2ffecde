#pragma once

#include "game/core/RuntimeState.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"

namespace Torvane::UI {

// The screen changes of one runtime. The screen manager raises OnScreenChanged with the previous and the
// next screen on every change (until it exists, whoever changes screens does); listeners such as the audio
// manager keep an EventSubscription. Main thread only.
struct ScreenChanges {
    Platform::Event<ScreenType, ScreenType> OnScreenChanged;

    static ScreenChanges& Of(Platform::Runtime& runtime) { return runtime.State<ScreenChanges>(); }
    static ScreenChanges& Current() { return Utility::CurrentState<ScreenChanges>(); }
};

} // namespace Torvane::UI
