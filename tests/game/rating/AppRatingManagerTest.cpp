/*
 * Tests when the rating prompt may appear, what each answer leads to and how long the player is
 * then left alone. SetUp hands the manager a fake store review and a clock that reads m_now. Two
 * kinds of time are therefore in play: cool-downs follow m_now, which a test moves by days, while
 * the display delay follows the harness frames. Tests prepare the saved stats, bring up the
 * dialog, answer it by button, back key or a direct call, and settle the scene before they check.
 * The last test runs the desktop review client on its own.
 */
#include "game/rating/AppRatingManager.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/rating/ReviewClient.h"
#include "game/ui/dialogs/menu/RateUsDialog.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/utility/CooldownData.h"

#include "game/ui/GameSceneTest.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Rating::AppRatingManager;
using Rating::ReviewErrorCode;
using Testing::Get;
using UI::ScreenType;
using Utility::TimeOfDay::CooldownData;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::TimeSpan;

// Converts whole days to the game's own time unit, for comparing with stored cool-down lengths and
// for moving a date.
constexpr TimeSpan Days(int days) {
    return std::chrono::duration_cast<TimeSpan>(std::chrono::days{days});
}

// A store review whose operations end when the test says and with the errors it sets.
class FakeReviewClient final : public Rating::IReviewClient {
public:
    // The operation handed out is also kept in `request`. Both pointers share one object, so a
    // test can finish a held review later by setting isDone on it.
    std::shared_ptr<const Rating::ReviewRequestOperation> RequestReviewFlow() override {
        ++requests;
        request = std::make_shared<Rating::ReviewRequestOperation>();
        request->error = requestError;
        request->result.storePageUrl = "https://store.example/game";
        request->isDone = !holdRequest;
        return request;
    }
    // Finishes at once and counts the launch even when it is set to fail, so a count of 1 means
    // that the launch was tried, not that it worked.
    std::shared_ptr<const Rating::ReviewOperation> LaunchReviewFlow(const Rating::ReviewInfo& info) override {
        ++launches;
        launchedWith = info.storePageUrl;
        auto operation = std::make_shared<Rating::ReviewOperation>();
        operation->error = launchError;
        operation->isDone = true;
        return operation;
    }

    int requests = 0;
    int launches = 0;
    std::string launchedWith;
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    // Read only when a request is made, so it has to be set before the five-star answer.
    bool holdRequest = false;
    std::shared_ptr<Rating::ReviewRequestOperation> request;
};

class AppRatingManagerTest : public Testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        m_rating = AppRatingManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_rating
        // without checking it again.
        ASSERT_NE(m_rating, nullptr);
        m_now = Utility::TimeOfDay::DateTimeUtility::UtcNow();
        // The lambda reads m_now afresh on each call, so moving the date takes effect without
        // setting the services again.
        m_rating->SetServices({m_client, [this] { return m_now; }});
        // Exactly the minimum, so tests that are not about wins start with a player who may be
        // asked.
        SetWins(AppRatingManager::MIN_WINS);
    }

    static void SetWins(int wins) {
        Data::DataManager::playerProgress().GetLevelProgress(0)->GamesWon = wins;
    }
    // Returns a reference to the live stats, so a test can set a flag or a cool-down directly and
    // the manager's next check sees it.
    static Data::UserStats& Stats() { return Data::DataManager::userData().Stats(); }
    bool RateUsShown() const { return m_screens->isDisplayingScreen(ScreenType::RateUSDialog, false); }

    // Shows the stars dialog at once and rates with `stars` through its buttons.
    UI::Dialogs::RateUsDialog& Rate(int stars) {
        // An EXPECT rather than an ASSERT, because fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(m_rating->AttemptToDisplayRatingDialog(false));
        Settle();
        auto& dialog = Screen<UI::Dialogs::RateUsDialog>(ScreenType::RateUSDialog);
        // Stars count from 1 and buttons from 0, so three stars press index 2. Zero must not be
        // passed, as the cast would turn -1 into a huge index.
        Click(dialog.m_starButtons[static_cast<std::size_t>(stars - 1)]);
        // The click is not settled here; callers do that before they look at the result.
        Click(dialog.m_RateUsButton);
        return dialog;
    }

    std::shared_ptr<FakeReviewClient> m_client = std::make_shared<FakeReviewClient>();
    AppRatingManager* m_rating = nullptr;
    DateTime m_now{};
};

TEST_F(AppRatingManagerTest, ThePromptNeedsThreeWinsNoRatingAndAnExpiredCooldown) {
    struct Case {
        const char* name;
        int wins;
        bool rated;
        std::optional<int> cooldownStartedDaysAgo;
        int cooldownDays;
        bool asked;
    };
    // The cool-down cases sit one day to either side of the end: day 6 of 7 is refused and day 8
    // allowed, likewise 29 and 31 around 30.
    const std::vector<Case> cases{
        {"two wins", 2, false, std::nullopt, 0, false},
        {"three wins, nothing stored", 3, false, std::nullopt, 0, true},
        {"many wins", 40, false, std::nullopt, 0, true},
        {"rated before", 40, true, std::nullopt, 0, false},
        {"inside the first cool-down", 3, false, 6, 7, false},
        {"after the first cool-down", 3, false, 8, 7, true},
        {"inside a later cool-down", 3, false, 29, 30, false},
        {"after a later cool-down", 3, false, 31, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one manager and one set of stats, and closing a shown dialog starts a
        // cool-down. Wins, flag and cool-down are therefore all written anew for each case.
        SetWins(c.wins);
        Stats().hasCompletedRating = c.rated;
        Stats().ratingCooldown =
            c.cooldownStartedDaysAgo
                ? CooldownData(m_now - Days(*c.cooldownStartedDaysAgo), Days(c.cooldownDays))
                : CooldownData{};
        EXPECT_EQ(m_rating->CanDisplayRatingDialog(), c.asked);
        EXPECT_EQ(AppRatingManager::TryAskAfterGame(), c.asked);
        // Runs half a second past the delay. For a refused case this also shows that nothing was
        // scheduled behind the false result.
        m_harness.RunFor(AppRatingManager::DISPLAY_DELAY_SECONDS + 0.5);
        EXPECT_EQ(RateUsShown(), c.asked);
        if (RateUsShown()) {
            m_screens->HandleBackKey();
            Settle();
        }
    }
}

TEST_F(AppRatingManagerTest, TheDialogShowsAfterItsDelayUnlessHeldBack) {
    EXPECT_TRUE(AppRatingManager::TryAskAfterGame());
    // Stops 0.2 s before the delay ends; the 0.4 s that follow cross to 0.2 s after it.
    m_harness.RunFor(AppRatingManager::DISPLAY_DELAY_SECONDS - 0.2);
    EXPECT_FALSE(RateUsShown());
    m_harness.RunFor(0.4);
    EXPECT_TRUE(RateUsShown());
    m_screens->HandleBackKey();
    Settle();

    // Held back within the delay, and no new attempt: no dialog.
    m_now += Days(40);
    EXPECT_TRUE(AppRatingManager::TryAskAfterGame());
    m_harness.RunFor(1.0);
    AppRatingManager::AbortPendingAsk();
    // Two seconds are longer than the whole delay, as the last ask below shows its dialog within
    // the same time.
    m_harness.RunFor(2.0);
    EXPECT_FALSE(RateUsShown());

    // Held back and asked again at once: the dialog shows once.
    AppRatingManager::AbortPendingAsk();
    // Succeeds although m_now has not moved: an ask that was held back starts no cool-down, since
    // only closing a dialog does.
    EXPECT_TRUE(AppRatingManager::TryAskAfterGame());
    m_harness.RunFor(2.0);
    EXPECT_TRUE(RateUsShown());
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::RateUSDialog, true));
}

TEST_F(AppRatingManagerTest, EachCloseStartsTheNextCooldownAndARatedPlayerIsNeverAskedAgain) {
    // Dismissed without a rating: 7 days, then 30 days for every later prompt.
    for (const int expected : {AppRatingManager::FIRST_COOLDOWN_DAYS, AppRatingManager::LATER_COOLDOWN_DAYS,
                               AppRatingManager::LATER_COOLDOWN_DAYS}) {
        // The rounds build on each other. The first close finds no earlier cool-down and gives 7
        // days, while the second and third find one and give 30.
        ASSERT_TRUE(m_rating->AttemptToDisplayRatingDialog(false));
        Settle();
        m_screens->HandleBackKey();
        Settle();
        EXPECT_EQ(Stats().ratingCooldown.GetDuration(), Days(expected));
        EXPECT_FALSE(Stats().hasCompletedRating);
        EXPECT_FALSE(m_rating->CanDisplayRatingDialog());
        // The extra hour puts the clock clearly past the end, so the check does not depend on how
        // the exact moment is treated.
        m_now += Days(expected) + std::chrono::hours(1);
        EXPECT_TRUE(m_rating->CanDisplayRatingDialog());
    }

    // Any rating ends the prompts for good, and the flag is in the save file.
    Rate(3);
    Settle();
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::RateUSDialogResponse, true));
    EXPECT_FALSE(RateUsShown());
    EXPECT_EQ(Stats().ratingCooldown.GetDuration(), Days(AppRatingManager::LATER_COOLDOWN_DAYS));
    EXPECT_TRUE(Stats().hasCompletedRating);
    // Nothing in this test asks for a save, so a flag that survives the reload was written as part
    // of handling the rating.
    Data::DataManager::userData().Load();
    EXPECT_TRUE(Data::DataManager::userData().Stats().hasCompletedRating);
    // A year is far beyond the longest cool-down, so only the completed-rating flag can still
    // refuse the prompt.
    m_now += Days(365);
    EXPECT_FALSE(m_rating->CanDisplayRatingDialog());
    EXPECT_FALSE(AppRatingManager::TryAskAfterGame());
}

TEST_F(AppRatingManagerTest, StarsBelowFiveThankAndFiveStarsStartOneReview) {
    struct Case {
        int stars;
        bool thankYou;
        int reviews;
    };
    for (const Case c : {Case{1, true, 0}, Case{4, true, 0}, Case{5, false, 1}}) {
        SCOPED_TRACE(c.stars);
        // The previous answer set the flag and started a cool-down, and either would keep Rate
        // from opening the dialog again.
        Stats().hasCompletedRating = false;
        Stats().ratingCooldown = {};
        m_client->requests = m_client->launches = 0;
        Rate(c.stars);
        Settle();
        EXPECT_EQ(m_screens->isDisplayingScreen(ScreenType::RateUSDialogResponse, true), c.thankYou);
        EXPECT_EQ(m_client->launches, c.reviews);
        EXPECT_FALSE(RateUsShown()) << "the stars dialog closes after the answer";
        EXPECT_TRUE(Stats().hasCompletedRating);
        // The thank-you dialog stays open until it is dismissed, and the next case needs a free
        // screen. Five stars leave no dialog behind.
        if (c.thankYou) {
            m_screens->HandleBackKey();
            Settle();
        }
    }
    // The address came from the request's result, so it proves that the first operation's result
    // was passed on to the launch.
    EXPECT_EQ(m_client->launchedWith, "https://store.example/game");
}

TEST_F(AppRatingManagerTest, TwoQuickFiveStarAnswersStartOneReview) {
    // Keeps the review request open, so that the second answer arrives while the first is still
    // waiting.
    m_client->holdRequest = true;
    ASSERT_TRUE(m_rating->AttemptToDisplayRatingDialog(false));
    Settle();
    // The dialog's own guard takes the second tap; the manager's guard takes a second answer that still
    // reaches it while the first review is under way.
    m_rating->ProcessAppRating(5);
    m_rating->ProcessAppRating(5);
    // Gives a second request some frames in which to appear before the count is read.
    m_harness.Step(3);
    EXPECT_EQ(m_client->requests, 1);
    // Lets the waiting review go on: the manager finds the finished request in a later frame and
    // launches once.
    m_client->request->isDone = true;
    Settle();
    EXPECT_EQ(m_client->launches, 1);
    EXPECT_TRUE(m_rating->NativeReviewProcessed());
    EXPECT_FALSE(RateUsShown());
    // After the review ended, another five within the same prompt starts nothing.
    m_rating->ProcessAppRating(5);
    Settle();
    EXPECT_EQ(m_client->requests, 1);
}

TEST_F(AppRatingManagerTest, AFailedReviewIsLoggedByNameAndClosesTheDialog) {
    struct Case {
        ReviewErrorCode request;
        ReviewErrorCode launch;
        const char* logged;
        int launches;
    };
    // A failed request stops the flow before any launch, hence 0, while a failed launch has been
    // tried and counts as 1. The two steps log different messages, so the text also tells which
    // one failed.
    const Case cases[] = {
        {ReviewErrorCode::NoStorePage, ReviewErrorCode::NoError,
         "[AskForReview] Error requesting LaunchFlow Operation: NoStorePage", 0},
        {ReviewErrorCode::NoError, ReviewErrorCode::LaunchFailed,
         "[AskForReview] Error requesting Review Operation: LaunchFailed", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        Platform::LogCapture log;
        Stats().hasCompletedRating = false;
        Stats().ratingCooldown = {};
        m_client->launches = 0;
        m_client->requestError = c.request;
        m_client->launchError = c.launch;
        Rate(5);
        Settle();
        EXPECT_TRUE(log.Contains(c.logged, Platform::LogLevel::Error));
        EXPECT_TRUE(log.Contains("[AppRatingManager] Ask for store review"));
        EXPECT_EQ(m_client->launches, c.launches);
        EXPECT_FALSE(RateUsShown());
        // A failed review still ends with a close, which starts a cool-down. It is the first
        // length because the stored one was cleared for this case.
        EXPECT_EQ(Stats().ratingCooldown.GetDuration(), Days(AppRatingManager::FIRST_COOLDOWN_DAYS));
    }
}

TEST(StorePageReviewClientTest, TheDesktopReviewOpensTheStorePageOfTheSettings) {
    Platform::HeadlessHarness harness;
    Platform::UrlOpener::SetRecording(true);
    Rating::StorePageReviewClient client;
    const auto request = client.RequestReviewFlow();
    // No frame has been stepped, so the desktop client must finish its request within the call.
    ASSERT_TRUE(request->isDone);
    EXPECT_EQ(request->error, ReviewErrorCode::NoError);
    EXPECT_EQ(request->result.storePageUrl, "https://torvane.example/store");
    const auto launch = client.LaunchReviewFlow(request->result);
    EXPECT_TRUE(launch->isDone);
    EXPECT_EQ(launch->error, ReviewErrorCode::NoError);
    EXPECT_EQ(Platform::UrlOpener::Recorded(), std::vector<std::string>{"https://torvane.example/store"});
    // An address that is not a web page is never opened.
    const auto refused = client.LaunchReviewFlow({"file:///etc/passwd"});
    EXPECT_EQ(refused->error, ReviewErrorCode::LaunchFailed);
    // The count still stands at the one address opened above, so the refused launch got no further
    // than its error.
    EXPECT_EQ(Platform::UrlOpener::Recorded().size(), 1U);
}

} // namespace
