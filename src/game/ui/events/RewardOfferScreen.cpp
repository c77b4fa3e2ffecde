/*
 * Shows a dialog that offers hints for watching a rewarded ad and animates them into the player's
 * counter. Build creates the widgets and keeps handles to them, Init subscribes to the hint
 * events, and Refresh fills in the texts. Display starts or pauses the effects and swaps the ad
 * banner out and in. Accept and Decline pass the player's answer to RewardsManager, and a positive
 * hint change that comes back through OnHintsUpdated starts the flying icons.
 */
#include "game/ui/events/RewardOfferScreen.h"

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "game/rewards/RewardedAds.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/components/LerpText.h"
#include "game/ui/components/TextLinesController.h"
#include "game/ui/components/UiTweens.h"
#include "game/ui/events/EventTexts.h"
#include "game/ui/events/PrizeParticles.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using Rewards::RewardsManager;

namespace {
constexpr float DIALOG_HEIGHT = 1300.0f;
// Added to CLOSE_DELAY after an ad, so the card closes 2.3 s after the ad callback.
constexpr double BUTTONS_BACK_DELAY = 0.3;
constexpr float HINT_PULSE_SCALE = 1.06f;
constexpr double HINT_PULSE_TIME = 0.9;
} // namespace

void RewardOfferScreen::Build() {
    using namespace Theme;
    Platform::RectTransform* panel = screenObj();
    Platform::GameObject* built = BuildEventCard(panel, DIALOG_HEIGHT, m_title);
    // Without a panel or card nothing is built and the handles stay empty, which is why the
    // methods below test each handle before using it.
    if (panel == nullptr || built == nullptr) return;
    Platform::GameObject& root = panel->GetGameObject();
    Platform::GameObject& card = *built;
    Platform::Image& hint = Icon(card, "Hint", "ui/icons/hint",
                                 At({0.5f, 1.0f}, {300.0f, 300.0f}, {0.0f, -380.0f}), Palette::GOLD);
    m_hintIcon = Platform::Handle<Platform::Image>::From(hint);
    // Placed exactly like the hint icon, so the burst comes out from behind or over the icon's own
    // centre.
    m_particles =
        PrizeParticles::Create(card, "Particles", At({0.5f, 1.0f}, {300.0f, 300.0f}, {0.0f, -380.0f}));
    m_quantity = Platform::Handle<Platform::Label>::From(
        Text(card, "Quantity", {}, TextRole::Counter, TopBand(120.0f, 560.0f, Spacing::MARGIN)));
    ThemedButton accept = Theme::Button(
        card, "Accept", {}, ButtonStyle::Primary,
        BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN * 4, Spacing::MARGIN * 2), "ui/icons/ad_video");
    // The decline button and the dashes under its text fade in together.
    Platform::GameObject& declineGroup =
        Node(card, "DeclineGroup",
             BottomBand(Metrics::BUTTON_HEIGHT * 0.8f, Spacing::MARGIN, Spacing::MARGIN * 3));
    m_declineOfferGroup =
        Platform::Handle<Platform::CanvasGroup>::From(declineGroup.AddComponent<Platform::CanvasGroup>());
    ThemedButton decline = Theme::Button(declineGroup, "Decline", {}, ButtonStyle::Secondary, Fill());
    if (accept.label) m_acceptLabel = Platform::Handle<Platform::Label>::From(*accept.label);
    if (decline.label) m_declineLabel = Platform::Handle<Platform::Label>::From(*decline.label);
    if (accept.button) {
        m_accept = Platform::Handle<Platform::Button>::From(*accept.button);
        accept.button->ev_OnClick.Subscribe([this] { Accept(); }).Detach();
    }
    if (decline.button) {
        m_decline = Platform::Handle<Platform::Button>::From(*decline.button);
        decline.button->ev_OnClick.Subscribe([this] { Decline(); }).Detach();
    }
    // The dashes are a child of the button and take the colour of its label, so both are needed
    // here.
    if (decline.object != nullptr && decline.label != nullptr) {
        Platform::Label& lines =
            Text(*decline.object, "DeclineLines", {}, TextRole::Caption,
                 At({0.5f, 0.5f}, {Metrics::DIALOG_WIDTH * 0.8f, 40.0f}, {0.0f, -30.0f}));
        lines.SetWordWrap(false);
        lines.SetColor(decline.label->GetColor());
        // The dashes lie over the button; as a raycast target they could take the taps meant for
        // it.
        lines.SetRaycastTarget(false);
        m_declineLinesLabel = Platform::Handle<Platform::Label>::From(lines);
        auto& dashes = lines.GetGameObject().AddComponent<Utility::UI::TextLinesController>();
        dashes.m_sourceText = Platform::Handle<Platform::Label>::From(*decline.label);
        dashes.textComponent = m_declineLinesLabel;
        m_rewardDeclineLines = Platform::Handle<Utility::UI::TextLinesController>::From(dashes);
    }

    // The player's hints at the top of the screen; the hints earned fly there from the offer.
    const HintCounter counter = BuildHintCounter(root, At({0.5f, 1.0f}, {380.0f, 130.0f}, {0.0f, -260.0f}));
    m_hintsLabel = Platform::Handle<Platform::Label>::From(*counter.count);
    m_hintsLabelLerp = Platform::Handle<Utility::UI::LerpText>::From(*counter.lerp);
    m_flyingIcons = Platform::Handle<Utility::UI::FlyingIconsController>::From(
        BuildFlyingHints(root, hint.GetGameObject(), counter.icon->GetGameObject(), FLYING_ICONS));
}

// The subscriptions are kept in members. Without a DataManager the hint subscription is left out,
// and the offer then shows no flying icons.
void RewardOfferScreen::Init() {
    m_iconArrived = CountHintsOnArrival(m_flyingIcons, m_hintsLabelLerp, COUNT_TIME, m_iconsArrived);
    if (Data::DataManager::HasInstance())
        m_hintsUpdated = Data::DataManager::userData().Inventory().OnHintsUpdated.Subscribe(
            [this](std::int32_t change) { OnHintsUpdated(change); });
}

// Spent hints (change of 0 or below) and changes while the offer is hidden start no animation.
void RewardOfferScreen::OnHintsUpdated(std::int32_t change) {
    if (change <= 0 || !isDisplaying()) return;
    Invoke(HINTS_ANIMATION_DELAY, [this] {
        if (ScreenManager* screens = Screens()) screens->BlockCurrentScreen(false, true);
        if (Utility::UI::FlyingIconsController* icons = m_flyingIcons.Get()) icons->PlayAnimation(true);
    });
}

void RewardOfferScreen::Refresh() {
    const RewardsManager* rewards = RewardsManager::HasInstance() ? RewardsManager::Instance() : nullptr;
    const int quantity = rewards ? rewards->GetRewardQuantity() : 0;
    if (Platform::Label* title = m_title.Get()) title->SetText(Localized("free_hints_title"));
    if (Platform::Label* label = m_quantity.Get()) label->SetText(fmt::format("x{}", quantity));
    if (Platform::Label* label = m_acceptLabel.Get()) {
        // The singular text is used for exactly 1; a quantity of 0, as when there is no
        // RewardsManager, takes the plural.
        std::string text = Localized(quantity == 1 ? "hint_value_upper" : "hints_value_upper");
        // The 7 is the length of "{value}". Only the first placeholder is replaced, and a text
        // without one is shown unchanged.
        if (const std::size_t at = text.find("{value}"); at != std::string::npos)
            text.replace(at, 7, std::to_string(quantity));
        label->SetText(std::move(text));
    }
    if (Platform::Label* label = m_declineLabel.Get()) label->SetText(Localized("no_thanks_upper"));
    // Must follow the decline text, because the dashes are tied to that label as their source.
    if (Utility::UI::TextLinesController* lines = m_rewardDeclineLines.Get()) lines->Refresh();
}

// Hiding pauses the effects before the base class takes the dialog down; showing starts them after
// the base class has put it up.
void RewardOfferScreen::Display(bool display, bool forced) {
    if (!display) {
        PauseShowEffects();
        // The banner comes back with the game it was under.
        if (const ScreenManager* screens = Screens();
            screens != nullptr && screens->isDisplayingScreen(ScreenType::Game, false))
            Context().ads->Show_Banner();
    }
    DialogBase::Display(display, forced);
    if (!display) return;
    Context().ads->Hide_Banner();
    SetButtonsInteractable(true);
    // Drops delayed calls left from an earlier showing. It has to come before StartShowEffects, or
    // it would cancel the particle and decline timers queued there.
    CancelInvoke();
    StartShowEffects();
}

// Resets the offer to its opening state and queues the timed steps: the burst after 0.2 s and the
// decline button after 2 s, fully faded in at about 2.55 s.
void RewardOfferScreen::StartShowEffects() {
    m_iconsArrived = 0;
    if (Platform::Label* counter = m_hintsLabel.Get()) counter->SetText(std::to_string(PlayerHints()));
    Platform::Image* hint = m_hintIcon.Get();
    // The endless pulse is created on the first showing only; later showings resume the same
    // tween. With yoyo loops of 0.9 s, one swell and return takes 1.8 s.
    if (m_animations.empty() && hint != nullptr) {
        auto pulse = Utility::UI::ScaleUniform(hint->GetGameObject(), HINT_PULSE_SCALE, HINT_PULSE_TIME);
        pulse->SetEase(Platform::Ease::InOutQuad).SetLoops(-1, Platform::LoopType::Yoyo);
        m_animations.push_back(pulse);
    }
    for (const Platform::TweenPtr& animation : m_animations) animation->Play();
    // A fade still running from before is ended first. In the other order it could write its alpha
    // over the 0 set below.
    GetRuntime().Tweens().Kill(std::string(animationId), true);
    if (Platform::CanvasGroup* group = m_declineOfferGroup.Get()) {
        group->SetAlpha(0.0f);
        // Alpha alone does not stop input, so the invisible group is also made to ignore taps.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    Invoke(PARTICLES_DELAY, [this] {
        if (PrizeParticles* particles = m_particles.Get()) {
            // PauseShowEffects switches the node off, so it has to be active again before the
            // burst plays.
            particles->GetGameObject().SetActive(true);
            particles->Play();
        }
    });
    Invoke(DECLINE_DELAY, [this] { FadeInDecline(); });
}

// The pulse is paused, not killed, so that StartShowEffects can play it again. The burst is
// stopped and its node switched off, which also takes any pieces left in mid-air out of sight.
void RewardOfferScreen::PauseShowEffects() {
    for (const Platform::TweenPtr& animation : m_animations) animation->Pause();
    if (PrizeParticles* particles = m_particles.Get()) {
        particles->Stop();
        particles->GetGameObject().SetActive(false);
    }
}

void RewardOfferScreen::FadeInDecline() {
    Platform::CanvasGroup* group = m_declineOfferGroup.Get();
    if (group == nullptr) return;
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    tweens.Kill(std::string(animationId), true);
    // Input is opened before the fade starts, so the button can be tapped while it is still fading
    // in.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    Utility::UI::FadeCanvasGroup(*group, 1.0f, DECLINE_FADE_TIME)
        ->SetEase(Platform::Ease::Linear)
        .SetId(std::string(animationId));
}

float RewardOfferScreen::DeclineAlpha() const {
    const Platform::CanvasGroup* group = m_declineOfferGroup.Get();
    return group != nullptr ? group->Alpha() : 0.0f;
}

// True only when the button is active, the group's alpha is above 0 and the group accepts input.
// During the first 2 s the group fails the last two tests.
bool RewardOfferScreen::DeclineVisible() const {
    const Platform::Button* decline = m_decline.Get();
    const Platform::CanvasGroup* group = m_declineOfferGroup.Get();
    if (decline == nullptr || group == nullptr) return false;
    return decline->GetGameObject().ActiveInHierarchy() && group->Alpha() > 0.0f && group->Interactable();
}

void RewardOfferScreen::SetButtonsInteractable(bool interactable) {
    if (Platform::Button* accept = m_accept.Get()) accept->SetInteractable(interactable);
    if (Platform::Button* decline = m_decline.Get()) decline->SetInteractable(interactable);
}

void RewardOfferScreen::Block(bool block) {
    if (ScreenManager* screens = Screens()) screens->BlockCurrentScreen(block, block);
}

// Blocks the screen first, so no second tap gets in while the ad is pending; both the no-ad path
// and the ad callback lift the block again.
void RewardOfferScreen::Accept() {
    Block(true);
    if (!Rewards::RewardedAds::IsReady_Rewarded()) {
        // Nothing to watch: the offer stays pending and nothing is booked.
        Invoke(NO_AD_CLOSE_DELAY, [this] {
            Block(false);
            CloseDialog(false);
        });
        return;
    }
    // The ad may outlast this screen, so the callback holds a handle and gives up if the screen is
    // gone.
    const auto self = Platform::Handle<RewardOfferScreen>::From(*this);
    Rewards::RewardedAds::Show_Rewarded(
        [self] {
            RewardOfferScreen* offer = self.Get();
            if (offer == nullptr) return;
            // Unblocks before the display check, so the block is lifted even if the offer was
            // closed in the meantime.
            offer->Block(false);
            if (!offer->isDisplaying()) return;
            // With the buttons off, neither answer can be given through them during the 2.3 s in
            // which the card stays up for the flying hints.
            offer->SetButtonsInteractable(false);
            offer->Invoke(CLOSE_DELAY + BUTTONS_BACK_DELAY, [offer] {
                offer->SetButtonsInteractable(true);
                offer->CloseDialog(false);
            });
        },
        [] {
            // The reward is booked only here; the first callback deals with the screen alone.
            // Nothing of the dialog is captured, so collecting does not depend on it still
            // existing.
            if (RewardsManager::HasInstance()) RewardsManager::Instance()->CollectReward();
        });
}

// The refusal is booked before closing; without a RewardsManager the dialog still closes.
void RewardOfferScreen::Decline() {
    if (RewardsManager::HasInstance()) RewardsManager::Instance()->DeclineReward();
    CloseDialog(false);
}

} // namespace Torvane::UI
