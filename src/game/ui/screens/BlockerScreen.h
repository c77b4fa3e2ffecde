#pragma once

#include "game/ui/screens/ScreenBase.h"

namespace Torvane::UI {

// The full-screen input shield over everything. It follows the state last asked for, not the state it
// shows: a show during its hide fade, or a hide in the frame of a show, is carried out, and asking for the
// state already asked for starts nothing. Main thread only.
class BlockerScreen final : public ScreenBase {
public:
    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::None; }
    void Display(bool display, bool forced) override;
    // The state last asked for.
    bool IsRequestedShown() const { return m_requested; }

protected:
    void Build() override;

private:
    bool m_requested = false;
};

} // namespace Torvane::UI
