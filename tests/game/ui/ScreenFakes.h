#pragma once

// Stand-ins that screen tests register in place of the screens and the ad gate they do not test.

#include "game/ui/ScreenType.h"
#include "game/ui/screens/IAdGate.h"
#include "game/ui/screens/ScreenBase.h"
#include "game/ui/screens/ScreenContext.h"

#include <functional>
#include <utility>

namespace Torvane::UI::Fakes {

// A screen of any type with nothing on it, so navigation to it can be watched.
class StandInScreen final : public ScreenBase {
public:
    StandInScreen(ScreenContext context, ScreenType type) : ScreenBase(std::move(context)), m_type(type) {}
    ScreenType screenType() const override { return m_type; }

private:
    ScreenType m_type;
};

// Counts the interstitials asked for and answers each at once with `answer` (true: one was shown).
class CountingAdGate final : public IAdGate {
public:
    void Show_Interstitial(std::function<void(bool)> closeAction) override {
        ++asked;
        closeAction(answer);
    }
    int asked = 0;
    bool answer = true;
};

} // namespace Torvane::UI::Fakes
