#pragma once

#include "game/ui/dialogs/menu/AppRatingFlow.h"
#include "game/ui/dialogs/menu/MenuDialog.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "platform/core/Object.h"

#include <vector>

namespace Torvane::Platform {
class Button;
class Image;
} // namespace Torvane::Platform

namespace Torvane::UI::Dialogs {

// The star rating the store-review prompt opens: the player lights one to five stars and rates. The rating
// goes to the prompt once per showing, however quickly the button is tapped again. Without a prompt (none
// registered yet) five stars open the store page and fewer show the thank-you.
class RateUsDialog final : public MenuDialog, public IBackButtonHolder {
public:
    static constexpr int STAR_COUNT = 5;
    static constexpr double LIGHT_FADE_TIME = 0.2;
    static constexpr double LIGHT_SCALE_DELAY = 0.03;
    static constexpr double LIGHT_STEP = 0.02;
    static constexpr double DIM_TIME = 0.4;
    static constexpr double DIM_SCALE_DELAY = 0.06;
    static constexpr double DIM_STEP = 0.024;

    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::RateUSDialog; }
    void ScreenGoBack() override;
    void Display(bool display, bool forced) override;

    // Lights the stars up to index `r` (0-based) or dims those above it.
    void AnimateToRange(int r);
    int GetStars() const { return position + 1; }
    // The store-review prompt, set when it starts; not owned, cleared before the prompt goes.
    void SetRatingFlow(IAppRatingFlow* flow) { m_ratingFlow = flow; }

    std::vector<Platform::Handle<Platform::Button>> m_starButtons;
    std::vector<Platform::Handle<Platform::Image>> m_starIcons;
    Platform::Handle<Platform::Button> m_RateUsButton;
    int position = -1;

protected:
    void Build() override;

private:
    void ResetStars();
    void Rate();

    IAppRatingFlow* m_ratingFlow = nullptr;
    bool m_rated = false;
};

} // namespace Torvane::UI::Dialogs
