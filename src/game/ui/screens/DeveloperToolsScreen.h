#pragma once

#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"

namespace Torvane::UI {

// The developer screen of builds other than release: a back button and the build's facts. Nothing in the
// game opens it; a developer shows it by name (the headless review, a debugger).
class DeveloperToolsScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::DEVELOPER_TOOLS; }
    // Closes the screen and returns to the one before it.
    void ScreenGoBack() override;

protected:
    void Build() override;
};

} // namespace Torvane::UI
