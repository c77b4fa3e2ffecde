/*
 * Offers one hint in return for watching a rewarded ad and shows the player that it arrived. Build
 * makes the panel with a single option button, and Start ties that button, the hint inventory and
 * the ad gate to their handlers. A tap either requests an ad or shows the one that is ready. The
 * reward callback raises the hint count, while the flying icon and the toast hang on the
 * inventory's update event. From the moment an ad is shown until shortly after it closes,
 * reward_refresh_state_allowed keeps ad gate answers from changing the button.
 */
#include "game/ui/dialogs/menu/BuyHintsDialog.h"

#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/ui/components/FadeTextController.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/components/LoadingButton.h"
#include "game/ui/components/LoadingIndicator.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/ThemeSprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/TimerService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

#include <string>

namespace Torvane::UI::Dialogs {

using namespace Theme;

namespace {

constexpr float PANEL_HEIGHT = 900.0f;
constexpr float HINT_ICON = 160.0f;
constexpr int LOADING_DOTS = 3;
constexpr float DOT_SIZE = 26.0f;

// Fills in each placeholder and resumes the search behind the inserted value, so a value that
// itself held the placeholder could not loop forever. For "+{value}" and "1" the match is at 1,
// the text becomes "+1" and the search goes on from 2.
std::string WithValue(std::string text, std::string_view value) {
    const std::string placeholder = "{value}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), value), at += value.size();
    return text;
}

} // namespace

void BuyHintsDialog::Build() {
    Platform::GameObject& root = screenObj()->GetGameObject();
    DialogFrame frame =
        BuildDialogFrame(root, m_texts, "dialog_buy_hints_title", "dialog_buy_hints_description",
                         PANEL_HEIGHT, DIALOG_BUTTON_ROW + HINT_ICON + Spacing::GAP);
    // The offset lifts the picture by half its size, 80 units, above the button row and its gap.
    // It thus fills the same DIALOG_BUTTON_ROW + HINT_ICON + GAP height that was passed to
    // BuildDialogFrame; change the two together.
    Platform::Image& hint = Icon(
        *frame.panel, "HintIcon", "ui/icons/hint",
        At({0.5f, 0.0f}, {HINT_ICON, HINT_ICON}, {0.0f, DIALOG_BUTTON_ROW + Spacing::GAP + HINT_ICON / 2}),
        Palette::GOLD);

    ThemedButton option =
        Button(*frame.panel, "Option1", {}, ButtonStyle::Primary,
               BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN, Spacing::MARGIN), "ui/icons/ad_video");
    m_btn_option1 = Platform::Handle<Platform::Button>::From(*option.button);
    m_label_option1 = Platform::Handle<Platform::Label>::From(*option.label);

    // The busy dots stand in the label's place while no ad is ready.
    Platform::GameObject& dots = Node(*option.object, "Loading", At({0.5f, 0.5f}, {DOT_SIZE * 5, DOT_SIZE}));
    auto& indicator = dots.AddComponent<Utility::UI::LoadingIndicator>();
    // The offsets come out as -52, 0 and 52, so the outer dots end at -65 and 65 and just fill the
    // 130 units of the "Loading" node. The -1 centres exactly three dots; another LOADING_DOTS
    // needs another shift.
    for (int i = 0; i < LOADING_DOTS; ++i)
        indicator.m_icons.push_back(Platform::Handle<Platform::Image>::From(Icon(
            dots, fmt::format("Dot{}", i), "ui/fx/loading_dot",
            At({0.5f, 0.5f}, {DOT_SIZE, DOT_SIZE}, {(static_cast<float>(i) - 1.0f) * DOT_SIZE * 2, 0.0f}),
            ButtonTextColor(ButtonStyle::Primary))));
    auto& loading = option.object->AddComponent<Utility::UI::LoadingButton>();
    loading.m_loadingIndicator = Platform::Handle<Utility::UI::LoadingIndicator>::From(indicator);
    loading.m_text = Platform::Handle<Platform::Graphic>::From(*option.label);
    m_loadingButton_option1 = Platform::Handle<Utility::UI::LoadingButton>::From(loading);

    // One hint flies from the option to the hint picture when a hint is earned.
    Platform::Image& flying = Icon(*frame.panel, "FlyingHint", "ui/fx/flying_hint",
                                   At({0.5f, 0.5f}, {HINT_ICON * 0.6f, HINT_ICON * 0.6f}), Palette::GOLD);
    // This image is just the template for the flying icons, so it must not show on the panel
    // itself.
    flying.GetGameObject().SetActive(false);
    auto& icons = frame.panel->AddComponent<Utility::UI::FlyingIconsController>();
    icons.m_iconTemplate = Platform::Handle<Platform::Image>::From(flying);
    icons.m_parent = Platform::Handle<Platform::GameObject>::From(*frame.panel);
    icons.m_maxIcons = 1;
    icons.m_target =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(hint.GetGameObject()));
    m_flyingIcons = Platform::Handle<Utility::UI::FlyingIconsController>::From(icons);
}

// Needs the widgets from Build. The click subscription is detached because the button belongs to
// this dialog's own panel; the inventory and the ad gate do not, so their subscriptions are kept
// in members for OnDestroy to end.
void BuyHintsDialog::Start() {
    MenuDialog::Start();
    if (Platform::Button* option = m_btn_option1.Get())
        option->ev_OnClick.Subscribe([this] { OnOptionTap(); }).Detach();
    if (Context().data != nullptr && Data::DataManager::HasInstance())
        m_hintsUpdated = Data::DataManager::userData().Inventory().OnHintsUpdated.Subscribe(
            [this](std::int32_t change) { OnHintsUpdated(change); });
    if (IAdGate* ads = Context().ads.get()) {
        m_rewardedLoaded = ads->ev_RewardedLoaded.Subscribe([this] { OnRewardedAnswer(); });
        m_rewardedFailed = ads->ev_RewardedLoadFailed.Subscribe([this] { OnRewardedAnswer(); });
    }
}

// These handlers capture a bare this, so they have to be gone before the dialog is, or a later
// hint or ad event would call into a destroyed object.
void BuyHintsDialog::OnDestroy() {
    m_hintsUpdated.Unsubscribe();
    m_rewardedLoaded.Unsubscribe();
    m_rewardedFailed.Unsubscribe();
    MenuDialog::OnDestroy();
}

void BuyHintsDialog::Refresh() {
    MenuDialog::Refresh();
    if (Platform::Label* label = m_label_option1.Get())
        label->SetText(WithValue(Context().Text("hint_value_upper"), "1"));
}

void BuyHintsDialog::Display(bool display, bool forced) {
    MenuDialog::Display(display, forced);
    // Ad readiness may have changed while the dialog was hidden, so it is read anew on showing. On
    // hiding, the loading state is switched off whatever the ad gate says.
    if (display)
        RefreshButtonState();
    else if (Utility::UI::LoadingButton* loading = m_loadingButton_option1.Get())
        loading->SetLoadingState(false);
}

void BuyHintsDialog::RefreshButtonState() {
    // With no ad gate the option counts as not ready and keeps its loading state.
    const bool ready = Context().ads && Context().ads->IsReady_Rewarded();
    if (Utility::UI::LoadingButton* loading = m_loadingButton_option1.Get()) loading->SetLoadingState(!ready);
}

bool BuyHintsDialog::InStack() const {
    return Screens() != nullptr && Screens()->isDisplayingScreen(screenType(), false);
}

// Serves both a loaded and a failed request. It reads readiness again instead of trusting the
// event, so after a failure with no ad at hand the dots simply stay.
void BuyHintsDialog::OnRewardedAnswer() {
    if (InStack() && reward_refresh_state_allowed) RefreshButtonState();
}

void BuyHintsDialog::OnOptionTap() {
    if (Utility::UI::LoadingButton* loading = m_loadingButton_option1.Get()) loading->SetLoadingState(true);
    IAdGate* ads = Context().ads.get();
    if (ads == nullptr) return;
    // Nothing waits for the request here: the loading state set above remains until
    // OnRewardedAnswer finds an ad ready, and the player then taps again to watch it.
    if (!ads->IsReady_Rewarded()) {
        ads->Request_Rewarded();
        return;
    }
    // From here the ad gate's answers are ignored, so an ad loaded behind the one on show cannot
    // end the loading state early. The close callback lifts this after its delay.
    reward_refresh_state_allowed = false;
    const Platform::Handle<BuyHintsDialog> self = Platform::Handle<BuyHintsDialog>::From(*this);
    // The first callback runs on close and the second on reward. Neither relies on the other
    // having run, and both go through a handle because the dialog may be gone by then.
    ads->Show_Rewarded(
        [self] {
            BuyHintsDialog* dialog = self.Get();
            if (dialog == nullptr) return;
            // The handle is checked a second time inside the timer, as the dialog can also
            // disappear during the REWARD_CLOSE_DELAY of one second.
            dialog->GetRuntime().Timers().Invoke(Platform::Owner(*dialog), REWARD_CLOSE_DELAY, [self] {
                if (BuyHintsDialog* live = self.Get()) {
                    live->RefreshButtonState();
                    live->reward_refresh_state_allowed = true;
                }
            });
        },
        [self] {
            if (BuyHintsDialog* dialog = self.Get()) dialog->AddRewardedHint();
        });
}

// Adds the hint and saves, with no animation of its own: the visible answer is left to
// OnHintsUpdated. Without user data the reward is dropped silently.
void BuyHintsDialog::AddRewardedHint() {
    if (Context().data == nullptr || !Data::DataManager::HasInstance()) return;
    Data::UserData& user = Data::DataManager::userData();
    user.Inventory().Hints(Data::Security::SafeInt(user.Inventory().Hints().GetValue() + 1));
    user.Save();
}

void BuyHintsDialog::OnHintsUpdated(std::int32_t change) {
    // Spent hints arrive as a negative change and get no feedback, nor does a gain while this
    // dialog is not among the displayed screens.
    if (change <= 0 || !InStack()) return;
    Platform::Log::Info(fmt::format("[BuyHintsDialog] Hints Updated: {}", change));
    const Platform::Handle<BuyHintsDialog> self = Platform::Handle<BuyHintsDialog>::From(*this);
    GetRuntime().Timers().Invoke(Platform::Owner(*this), HINTS_ANIMATION_DELAY, [self, change] {
        BuyHintsDialog* dialog = self.Get();
        if (dialog == nullptr) return;
        // The icon and toast are for a gain of exactly one. A gain of 5, say, skips them and goes
        // straight to the BlockCurrentScreen call below.
        if (change == 1) {
            if (Utility::UI::FlyingIconsController* icons = dialog->m_flyingIcons.Get()) {
                if (Platform::Button* option = dialog->m_btn_option1.Get())
                    icons->m_source = Platform::Handle<Platform::RectTransform>::From(
                        Platform::EnsureRectTransform(option->GetGameObject()));
                const Platform::Handle<Utility::UI::FlyingIconsController> flying = dialog->m_flyingIcons;
                // The start goes through a zero-delay timer owned by the icons component, so it is
                // not called directly from this callback, and the handle covers the component
                // vanishing in between.
                dialog->GetRuntime().Timers().Invoke(Platform::Owner(*icons), 0.0, [flying] {
                    if (auto* live = flying.Get()) live->PlayAnimation(false);
                });
            }
            Utility::UI::FadeTextController::DisplayFadeText(
                WithValue(dialog->Context().Text("hint_added_value"), std::to_string(change)));
        }
        if (ScreenManager* screens = dialog->Screens()) screens->BlockCurrentScreen(false, true);
    });
}

} // namespace Torvane::UI::Dialogs
