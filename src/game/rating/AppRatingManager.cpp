/*
 * Runs one rating prompt at a time, from the eligibility check to the cool-down.
 * AttemptToDisplayRatingDialog resets the per-prompt flags and shows the stars dialog, at once or
 * after a delay. The dialogs call back through the flow pointer set in Start: an answer leads
 * either to the response dialog or to the review coroutine, and a close stores the next cool-down.
 * The flags carry the outcome from the answer to the close, so they have to be set before a dialog
 * is closed.
 */
#include "game/rating/AppRatingManager.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/ui/dialogs/menu/MenuDialogs.h"
#include "game/ui/dialogs/menu/RateUsDialog.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/utility/CooldownData.h"
#include "platform/core/Log.h"

#include <chrono>
#include <utility>

#include <fmt/format.h>

namespace Torvane::Rating {

using UI::ScreenType;
using Utility::TimeOfDay::CooldownData;
using Utility::TimeOfDay::TimeSpan;

namespace {

UI::ScreenManager* Screens() {
    return UI::ScreenManager::HasInstance() ? UI::ScreenManager::Instance() : nullptr;
}

// CloseScreen(1) does not name a screen, so its callers test this first and close nothing when
// another screen lies on top.
bool RateUsOnTop() {
    const UI::ScreenManager* screens = Screens();
    return screens != nullptr && screens->isDisplayingScreen(ScreenType::RateUSDialog, true);
}

GameEvents::HorseRaceEventHandler* Race() {
    return GameEvents::GameEventsManager::HasInstance()
               ? GameEvents::GameEventsManager::horseRaceEventHandler()
               : nullptr;
}

void ShowRaceContainer(bool display) {
    if (GameEvents::GameEventsManager::HasInstance())
        GameEvents::GameEventsManager::Instance()->DisplayEventContainer(GameEvents::GameEvent::HorseRace,
                                                                         display, true);
}

} // namespace

// Both services are filled in here and SetServices ignores unset ones, so later code calls them
// without null checks.
AppRatingManager::AppRatingManager(Services services) : m_services(std::move(services)) {
    if (!m_services.reviewClient) m_services.reviewClient = std::make_shared<StorePageReviewClient>();
    if (!m_services.utcNow) m_services.utcNow = [] { return Utility::TimeOfDay::DateTimeUtility::UtcNow(); };
}

void AppRatingManager::SetServices(Services services) {
    if (services.reviewClient) m_services.reviewClient = std::move(services.reviewClient);
    if (services.utcNow) m_services.utcNow = std::move(services.utcNow);
}

bool AppRatingManager::TryAskAfterGame() {
    return HasInstance() && Instance()->AttemptToDisplayRatingDialog(true);
}

void AppRatingManager::AbortPendingAsk() {
    if (HasInstance()) Instance()->AbortDisplayRatingDialog();
}

void AppRatingManager::Awake() {
    RegisterSingleton();
}

// Only the registered instance connects itself to the dialogs; a duplicate leaves the live
// manager's connection alone.
void AppRatingManager::Start() {
    if (IsRegisteredInstance()) SetFlow(this);
}

// The dialogs were handed a raw pointer to this object, so it is taken back before the object goes
// away. The check keeps a duplicate from disconnecting the live manager.
void AppRatingManager::OnDestroy() {
    if (IsRegisteredInstance()) SetFlow(nullptr);
    SceneSingleton::OnDestroy();
}

// Each dialog is looked up and cast separately, so one that is absent or of another type does not
// stop the other from getting the flow.
void AppRatingManager::SetFlow(IAppRatingFlow* flow) const {
    UI::ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    if (auto* rateUs =
            dynamic_cast<UI::Dialogs::RateUsDialog*>(screens->GetScreenRef(ScreenType::RateUSDialog)))
        rateUs->SetRatingFlow(flow);
    if (auto* response = dynamic_cast<UI::Dialogs::RateUsDialogResponse*>(
            screens->GetScreenRef(ScreenType::RateUSDialogResponse)))
        response->SetRatingFlow(flow);
}

Utility::TimeOfDay::DateTime AppRatingManager::Now() const {
    return m_services.utcNow();
}

// All three must hold: no rating given yet, at least MIN_WINS wins in total, and an expired
// cool-down. Without a data manager the answer is no.
bool AppRatingManager::CanDisplayRatingDialog() const {
    if (!Data::DataManager::HasInstance()) return false;
    const Data::UserStats& stats = Data::DataManager::userData().Stats();
    return !stats.hasCompletedRating && Data::DataManager::playerProgress().GetTotalWins() >= MIN_WINS &&
           stats.ratingCooldown.HasExpired(Now());
}

// True means the player was eligible and the prompt was started, not that the dialog appeared:
// with a delay, DisplayDialog can still drop it. The reset also clears an earlier abort, so
// AbortDisplayRatingDialog affects only a prompt attempted before it.
bool AppRatingManager::AttemptToDisplayRatingDialog(bool _useTimeout) {
    if (!CanDisplayRatingDialog()) return false;
    nativeReviewProcessed = false;
    abortDisplayDialog = false;
    m_reviewStarted = false;
    m_answeredBelowFive = false;
    if (_useTimeout)
        Invoke(DISPLAY_DELAY_SECONDS, [this] { DisplayDialog(); });
    else
        DisplayDialog();
    return true;
}

// The conditions are tested here, after the delay, because an abort or another opening of the
// dialog may have happened while it ran.
void AppRatingManager::DisplayDialog() {
    UI::ScreenManager* screens = Screens();
    if (abortDisplayDialog || screens == nullptr ||
        screens->isDisplayingScreen(ScreenType::RateUSDialog, false))
        return;
    if (const GameEvents::HorseRaceEventHandler* race = Race();
        race != nullptr && race->IsContainerDisplaying())
        ShowRaceContainer(false);
    screens->ShowScreen(ScreenType::RateUSDialog, false);
}

void AppRatingManager::ProcessAppRating(int _starsRating) {
    // A player who rated, with any number of stars, is not asked again.
    if (Data::DataManager::HasInstance()) {
        Data::UserData& user = Data::DataManager::userData();
        if (!user.Stats().hasCompletedRating) {
            user.Stats().hasCompletedRating = true;
            // Saved before the review starts, so a review that fails does not bring the question
            // back.
            user.Save();
        }
    }
    if (_starsRating < UI::Dialogs::RateUsDialog::STAR_COUNT) {
        // Set before the stars dialog closes, because ProcessRatingDialogClosed reads it to leave
        // the notifications to the response dialog.
        m_answeredBelowFive = true;
        UI::ScreenManager* screens = Screens();
        if (screens == nullptr) return;
        if (RateUsOnTop()) screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::RateUSDialogResponse);
        return;
    }
    // One review per prompt, however quickly five stars come twice.
    if (nativeReviewProcessed || m_reviewStarted) return;
    // nativeReviewProcessed turns true only when the review ends, so this flag covers the frames
    // while it is still running.
    m_reviewStarted = true;
    m_reviewRoutine = StartRoutine(AskForReview(), "AskForReview");
}

// Requests the review information, then launches the review with it, polling each operation once a
// frame. Both the normal end and an error go through HideDialog.
Platform::Routine AppRatingManager::AskForReview() {
    constexpr const char* ASK = "[AppRatingManager] Ask for store review";
    Platform::Log::Info(ASK);
    Analytics::AnalyticsManager::LogCrashlyticsMessage(ASK);
    co_await Platform::NextFrame{};

    const std::shared_ptr<const ReviewRequestOperation> request =
        m_services.reviewClient->RequestReviewFlow();
    while (request && !request->isDone) co_await Platform::NextFrame{};
    m_reviewInfo.reset();
    // A null request also ends here, so the code below can dereference it.
    if (EndedWithError(request.get(), "LaunchFlow")) co_return;

    m_reviewInfo = request->result;
    const std::shared_ptr<const ReviewOperation> launch =
        m_services.reviewClient->LaunchReviewFlow(*m_reviewInfo);
    while (launch && !launch->isDone) co_await Platform::NextFrame{};
    m_reviewInfo.reset();
    if (EndedWithError(launch.get(), "Review")) co_return;
    co_await Platform::NextFrame{};
    HideDialog();
}

// Answers true when the coroutine has to stop; by then the dialog has been dealt with and the
// review counts as processed, even though it failed.
bool AppRatingManager::EndedWithError(const ReviewOperation* operation, std::string_view name) {
    // A client that gives no operation counts as one that could not start the review.
    const ReviewErrorCode error = operation != nullptr ? operation->error : ReviewErrorCode::LaunchFailed;
    if (error == ReviewErrorCode::NoError) return false;
    Platform::Log::Error(
        fmt::format("[AskForReview] Error requesting {0} Operation: {1}", name, ReviewErrorCodeName(error)));
    HideDialog();
    return true;
}

void AppRatingManager::HideDialog() {
    // Set before the close, since ProcessRatingDialogClosed reads it, and set even if the dialog
    // is no longer on top.
    nativeReviewProcessed = true;
    if (RateUsOnTop())
        if (UI::ScreenManager* screens = Screens()) screens->CloseScreen(1);
}

void AppRatingManager::ProcessRatingDialogClosed() {
    if (Data::DataManager::HasInstance()) {
        Data::UserData& user = Data::DataManager::userData();
        Data::UserStats& stats = user.Stats();
        const TimeSpan before = stats.ratingCooldown.GetDuration();
        // The previous cool-down's length tells which step comes next. A length under a day gives
        // 7 days; the next close finds those 7 days and gives 30, and closes after that stay at
        // 30.
        const std::chrono::days next{before >= std::chrono::days{1} ? LATER_COOLDOWN_DAYS
                                                                    : FIRST_COOLDOWN_DAYS};
        // The stored flag stays as the rating left it: a rated game is never asked about again.
        stats.ratingCooldown = CooldownData(Now(), std::chrono::duration_cast<TimeSpan>(next));
        user.Save();
    }
    // The thank-you and the dialog after an ended review give the notifications back themselves; any
    // other close gives them back now.
    if (!m_answeredBelowFive && !(m_reviewStarted && nativeReviewProcessed)) RestoreEventNotifications();
}

// Brings the race panel back only while the game overview is displayed, the race allows a
// notification and the panel is not already showing.
void AppRatingManager::RestoreEventNotifications() {
    const UI::ScreenManager* screens = Screens();
    if (screens == nullptr || !screens->isDisplayingScreen(ScreenType::GameOverview, false)) return;
    const GameEvents::HorseRaceEventHandler* race = Race();
    if (race != nullptr && race->CanDisplayEventNotification() && !race->IsContainerDisplaying())
        ShowRaceContainer(true);
}

} // namespace Torvane::Rating
