#include "game/ui/events/RewardOfferScreen.h"

#include <fmt/format.h>

#include "game/rewards/RewardedAds.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/events/EventTexts.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using Rewards::RewardsManager;

namespace {
constexpr float DIALOG_HEIGHT = 1300.0f;
constexpr double BUTTONS_BACK_DELAY = 0.3;
} // namespace

void RewardOfferScreen::Build() {
    using namespace Theme;
    Platform::GameObject* built = BuildEventCard(screenObj(), DIALOG_HEIGHT, m_title);
    if (built == nullptr) return;
    Platform::GameObject& card = *built;
    Icon(card, "Hint", "ui/icons/hint", At({0.5f, 1.0f}, {300.0f, 300.0f}, {0.0f, -380.0f}), Palette::GOLD);
    m_quantity = Platform::Handle<Platform::Label>::From(
        Text(card, "Quantity", {}, TextRole::Counter, TopBand(120.0f, 560.0f, Spacing::MARGIN)));
    ThemedButton accept = Theme::Button(
        card, "Accept", {}, ButtonStyle::Primary,
        BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN * 4, Spacing::MARGIN * 2), "ui/icons/ad_video");
    ThemedButton decline =
        Theme::Button(card, "Decline", {}, ButtonStyle::Secondary,
                      BottomBand(Metrics::BUTTON_HEIGHT * 0.8f, Spacing::MARGIN, Spacing::MARGIN * 3));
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
}

void RewardOfferScreen::Refresh() {
    const RewardsManager* rewards = RewardsManager::HasInstance() ? RewardsManager::Instance() : nullptr;
    const int quantity = rewards ? rewards->GetRewardQuantity() : 0;
    if (Platform::Label* title = m_title.Get()) title->SetText(Localized("free_hints_title"));
    if (Platform::Label* label = m_quantity.Get()) label->SetText(fmt::format("x{}", quantity));
    if (Platform::Label* label = m_acceptLabel.Get()) {
        std::string text = Localized(quantity == 1 ? "hint_value_upper" : "hints_value_upper");
        if (const std::size_t at = text.find("{value}"); at != std::string::npos)
            text.replace(at, 7, std::to_string(quantity));
        label->SetText(std::move(text));
    }
    if (Platform::Label* label = m_declineLabel.Get()) label->SetText(Localized("no_thanks_upper"));
}

void RewardOfferScreen::Display(bool display, bool forced) {
    DialogBase::Display(display, forced);
    if (!display) return;
    SetButtonsInteractable(true);
    if (Platform::Button* decline = m_decline.Get()) decline->GetGameObject().SetActive(false);
    CancelInvoke();
    Invoke(DECLINE_DELAY, [this] {
        if (Platform::Button* decline = m_decline.Get()) decline->GetGameObject().SetActive(true);
    });
}

bool RewardOfferScreen::DeclineVisible() const {
    const Platform::Button* decline = m_decline.Get();
    return decline != nullptr && decline->GetGameObject().ActiveSelf();
}

void RewardOfferScreen::SetButtonsInteractable(bool interactable) {
    if (Platform::Button* accept = m_accept.Get()) accept->SetInteractable(interactable);
    if (Platform::Button* decline = m_decline.Get()) decline->SetInteractable(interactable);
}

void RewardOfferScreen::Block(bool block) {
    if (ScreenManager* screens = Screens()) screens->BlockCurrentScreen(block, block);
}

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
    const auto self = Platform::Handle<RewardOfferScreen>::From(*this);
    Rewards::RewardedAds::Show_Rewarded(
        [self] {
            RewardOfferScreen* offer = self.Get();
            if (offer == nullptr) return;
            offer->Block(false);
            if (!offer->isDisplaying()) return;
            offer->SetButtonsInteractable(false);
            offer->Invoke(CLOSE_DELAY + BUTTONS_BACK_DELAY, [offer] {
                offer->SetButtonsInteractable(true);
                offer->CloseDialog(false);
            });
        },
        [] {
            if (RewardsManager::HasInstance()) RewardsManager::Instance()->CollectReward();
        });
}

void RewardOfferScreen::Decline() {
    if (RewardsManager::HasInstance()) RewardsManager::Instance()->DeclineReward();
    CloseDialog(false);
}

} // namespace Torvane::UI
