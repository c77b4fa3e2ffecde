#pragma once

#include "game/core/SceneSingleton.h"
#include "game/rating/ReviewClient.h"
#include "game/ui/dialogs/menu/AppRatingFlow.h"
#include "game/utility/DateTimeUtility.h"
#include "platform/core/Routine.h"
#include "platform/core/TimerService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Torvane::Rating {

// Decides when to ask the player for a rating and runs what follows: the stars dialog after a game, the
// store's review for five stars, the thank-you for fewer, and a cool-down of 7 and then 30 days each time
// the stars dialog closes. A player who rated is never asked again. While the dialog is up the race's
// menu panel is kept out of the way.
//
// Threads: main thread only.
class AppRatingManager final : public Utility::SceneSingleton<AppRatingManager>,
                               public UI::Dialogs::IAppRatingFlow {
public:
    static constexpr int MIN_WINS = 3;
    static constexpr double DISPLAY_DELAY_SECONDS = 1.7;
    static constexpr int FIRST_COOLDOWN_DAYS = 7;
    static constexpr int LATER_COOLDOWN_DAYS = 30;

    struct Services {
        // The store's review; the desktop's store page when unset.
        std::shared_ptr<IReviewClient> reviewClient;
        // UTC now, for the cool-downs; the system clock when unset.
        std::function<Utility::TimeOfDay::DateTime()> utcNow;
    };

    AppRatingManager() : AppRatingManager(Services{}) {}
    explicit AppRatingManager(Services services);

    // The one call of the end of a game (and of the overview going on to a new game or the replay): asks
    // the live manager, if there is one, to show the stars dialog after its delay. Whether it will.
    static bool TryAskAfterGame();
    // Holds back a prompt still waiting for its delay, on the live manager if there is one.
    static void AbortPendingAsk();

    bool CanDisplayRatingDialog() const;
    bool AttemptToDisplayRatingDialog(bool _useTimeout);
    void AbortDisplayRatingDialog() { abortDisplayDialog = true; }

    // IAppRatingFlow: the stars dialog's answers.
    void ProcessAppRating(int _starsRating) override;
    void ProcessRatingDialogClosed() override;
    void RestoreEventNotifications() override;
    bool NativeReviewProcessed() const override { return nativeReviewProcessed; }

    bool ReviewRunning() const { return m_reviewRoutine.IsRunning(); }
    // Another review client or clock (tests, another platform's store); unset keeps the current one.
    void SetServices(Services services);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void DisplayDialog();
    void HideDialog();
    // Logs the error of a failed operation ("LaunchFlow" or "Review") and hides the dialog; whether it
    // failed.
    bool EndedWithError(const ReviewOperation* operation, std::string_view name);
    Platform::Routine AskForReview();
    void SetFlow(IAppRatingFlow* flow) const;
    Utility::TimeOfDay::DateTime Now() const;

    Services m_services;
    std::optional<ReviewInfo> m_reviewInfo;
    bool nativeReviewProcessed = false;
    bool abortDisplayDialog = false;
    // A five-star answer of this prompt has started the review: a second one starts none.
    bool m_reviewStarted = false;
    // This prompt was answered with fewer than five stars: the thank-you brings the notifications back.
    bool m_answeredBelowFive = false;
    Platform::RoutineHandle m_reviewRoutine;
};

} // namespace Torvane::Rating
