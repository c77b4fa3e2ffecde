/*
 * Shows a row of stars, lights them up to the tapped one and passes the resulting rating on. A tap
 * goes to AnimateToRange, which plays the change and keeps the highest lit index in `position`;
 * Rate turns that index into a star count. ResetStars clears the choice before each show, and
 * `m_rated` then lets one rating through per showing. With a rating flow set, Rate leaves the next
 * step to it, and Display reports the hide to it; otherwise Rate closes the dialog and picks the
 * follow-up itself.
 */
#include "game/ui/dialogs/menu/RateUsDialog.h"

#include "game/ui/components/UiTweens.h"
#include "game/ui/dialogs/menu/StoreLinks.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/Ease.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include <fmt/format.h>

namespace Torvane::UI::Dialogs {

using namespace Theme;

namespace {

constexpr float PANEL_HEIGHT = 900.0f;
constexpr float STAR_SIZE = 150.0f;
constexpr float STAR_GAP = 24.0f;

} // namespace

void RateUsDialog::Build() {
    Platform::GameObject& root = screenObj()->GetGameObject();
    DialogFrame frame = BuildDialogFrame(root, m_texts, "dialog_rate_us_title", "dialog_rate_us_description",
                                         PANEL_HEIGHT, DIALOG_BUTTON_ROW + STAR_SIZE + Spacing::WIDE_GAP);
    // Five stars of 150 with four gaps of 24 make a row 846 wide. The first centre is at -423 + 75
    // = -348 and each next one 174 further: -348, -174, 0, 174, 348.
    const float row = STAR_COUNT * STAR_SIZE + (STAR_COUNT - 1) * STAR_GAP;
    const float y = DIALOG_BUTTON_ROW + Spacing::WIDE_GAP + STAR_SIZE / 2.0f;
    for (int i = 0; i < STAR_COUNT; ++i) {
        const float x = -row / 2.0f + STAR_SIZE / 2.0f + static_cast<float>(i) * (STAR_SIZE + STAR_GAP);
        ThemedButton star = Button(*frame.panel, fmt::format("Star{}", i), {}, ButtonStyle::Icon,
                                   At({0.5f, 0.0f}, {STAR_SIZE, STAR_SIZE}, {x, y}), "ui/icons/star_outline");
        if (star.icon != nullptr) star.icon->SetColor(Palette::TEXT_SECONDARY);
        // The lit star lies over the outline and is the only part that is animated; the outline
        // stays visible when the star goes dark.
        Platform::Image& lit = Icon(*star.object, "Lit", "ui/icons/star", Fill(Spacing::UNIT), Palette::GOLD);
        m_starButtons.push_back(Platform::Handle<Platform::Button>::From(*star.button));
        m_starIcons.push_back(Platform::Handle<Platform::Image>::From(lit));
        star.button->ev_OnClick.Subscribe([this, i] { AnimateToRange(i); }).Detach();
    }
    ThemedButton rate =
        BuildSingleButton(*frame.panel, m_texts, "RateButton", "rate_upper", ButtonStyle::Primary);
    m_RateUsButton = Platform::Handle<Platform::Button>::From(*rate.button);
    rate.button->ev_OnClick.Subscribe([this] { Rate(); }).Detach();
    // This must come last, since it works on the rate button and the star icons stored above.
    ResetStars();
}

void RateUsDialog::ResetStars() {
    if (Platform::Button* rate = m_RateUsButton.Get()) rate->SetInteractable(false);
    // -1 means no star is lit: GetStars gives 0 and Rate refuses to run.
    position = -1;
    m_rated = false;
    for (const auto& icon : m_starIcons) {
        if (Platform::Image* image = icon.Get()) {
            // A motion still running would write its own alpha and scale over the values set
            // below, so it is stopped first.
            GetRuntime().Tweens().KillTarget(image->GetGameObject());
            image->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
            image->GetGameObject().GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
}

namespace {

// One star's change: from where it starts to the alpha and scale it ends at.
struct StarMotion {
    float fromAlpha;
    float toAlpha;
    Platform::Vector3 fromScale;
    float toScale;
    double time;
    double scaleDelay;
};

constexpr StarMotion LIGHT{
    0.0f, 1.0f, {0.1f, 0.1f, 1.0f}, 1.0f, RateUsDialog::LIGHT_FADE_TIME, RateUsDialog::LIGHT_SCALE_DELAY};
constexpr StarMotion DIM{
    1.0f, 0.0f, {1.0f, 1.0f, 1.0f}, 0.5f, RateUsDialog::DIM_TIME, RateUsDialog::DIM_SCALE_DELAY};

// Stops what the star was doing and, unless it already shows the end alpha, plays the motion after
// `delay`; whether it plays.
bool MoveStar(Platform::Image* image, const StarMotion& motion, double delay) {
    if (image == nullptr) return false;
    Platform::GameObject& object = image->GetGameObject();
    object.GetRuntime().Tweens().KillTarget(object);
    // The exact comparison holds for a star at rest in the end state. One stopped halfway, say at
    // alpha 0.4, does not match and plays the motion again from its start values.
    if (image->GetColor().a == motion.toAlpha) {
        // The scaling starts later than the fade and lasts as long, so a star stopped with its
        // alpha already final may still be short of its end scale. It is set here: 1 for a lit
        // star, 0.5 for a dark one.
        const float end = motion.toAlpha > 0.0f ? 1.0f : motion.toScale;
        object.GetTransform().SetLocalScale({end, end, end});
        return false;
    }
    // The start values apply at once and not after the delay, so a star waiting to light up stays
    // invisible and one waiting to dim stays fully lit.
    object.GetTransform().SetLocalScale(motion.fromScale);
    image->SetAlpha(motion.fromAlpha);
    Platform::SequencePtr sequence = Utility::UI::TimelineSequence(object);
    sequence->Insert(0.0, Utility::UI::FadeGraphic(*image, motion.toAlpha, motion.time));
    sequence->Insert(motion.scaleDelay, Utility::UI::ScaleUniform(object, motion.toScale, motion.time));
    sequence->SetEase(Platform::Ease::OutQuart);
    sequence->SetDelay(delay);
    return true;
}

} // namespace

void RateUsDialog::AnimateToRange(int r) {
    r = std::clamp(r, 0, STAR_COUNT - 1);
    if (Platform::Button* rate = m_RateUsButton.Get()) rate->SetInteractable(!m_rated);
    double at = 0.0;
    if (position < r) {
        // The star at `position` is included in case its own lighting was cut short; if it is
        // fully lit, MoveStar returns false and it uses up no delay. From position 1 to r = 3 with
        // star 1 at rest, star 2 starts at 0 and star 3 at 0.02 seconds.
        for (int i = std::max(position, 0); i <= r; ++i)
            if (MoveStar(m_starIcons[static_cast<std::size_t>(i)].Get(), LIGHT, at)) at += LIGHT_STEP;
    } else if (r < position) {
        // Dimming runs from the outermost star inwards and leaves star r lit: from position 4 to r
        // = 1, stars 4, 3 and 2 start at 0, 0.024 and 0.048 seconds.
        for (int i = position; i > r; --i)
            if (MoveStar(m_starIcons[static_cast<std::size_t>(i)].Get(), DIM, at)) at += DIM_STEP;
    }
    position = r;
}

void RateUsDialog::Rate() {
    // A second tap before the dialog closes must not start a second review.
    if (m_rated || position < 0) return;
    m_rated = true;
    if (Platform::Button* rate = m_RateUsButton.Get()) rate->SetInteractable(false);
    const int stars = GetStars();
    if (m_ratingFlow != nullptr) {
        // The dialog is not closed here; that is left to the rating flow.
        m_ratingFlow->ProcessAppRating(stars);
        return;
    }
    // The dialog closes before the thank-you is shown, so the two are not requested on top of each
    // other.
    CloseDialog(false);
    if (stars == STAR_COUNT)
        StoreLinks::OpenStorePage();
    else if (ScreenManager* screens = Screens())
        screens->ShowScreen(ScreenType::RateUSDialogResponse);
}

void RateUsDialog::ScreenGoBack() {
    if (ScreenManager* screens = Screens()) screens->CloseScreen(1);
}

void RateUsDialog::Display(bool display, bool forced) {
    // The stars are cleared on show and not on hide, so the dialog opens dark and `position` still
    // holds the rating when the hide is handled below.
    if (display) ResetStars();
    MenuDialog::Display(display, forced);
    if (display || m_ratingFlow == nullptr) return;
    // Only five stars with a processed native review restore the notifications here. For fewer
    // stars RateUsDialogResponse does so when it hides.
    if (m_ratingFlow->NativeReviewProcessed() && position == STAR_COUNT - 1)
        m_ratingFlow->RestoreEventNotifications();
    m_ratingFlow->ProcessRatingDialogClosed();
}

} // namespace Torvane::UI::Dialogs
