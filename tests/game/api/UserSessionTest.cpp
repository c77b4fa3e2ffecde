/*
 * Checks when the game registers a user, opens a session and reports its groups, and what it does
 * with good, refusing and broken replies. The usual course is to store save files and set the
 * server's behaviour, call Start, then Listen, then Settle, and compare the server's request
 * counts with the user API's flags and the counted events. Further triggers are a Resume or a
 * raised connectivity event. Request counts add up over a whole test, while Listen sets the event
 * counts back to 0.
 */
#include "OnlineFixture.h"

#include <map>
#include <string>
#include <vector>

#include "game/network/NetworkStatusManager.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace {

using namespace Torvane;
using API::UserAPI;
using Platform::LogCapture;
using Platform::LogLevel;
using Testing::EndpointBehaviour;
using Names = std::vector<std::string>;

class UserSessionTest : public Testing::OnlineFixture {
protected:
    // Session and registration events of the current run.
    void Listen() {
        // Called after Start and before Settle: replies are handled while the harness steps, so
        // this is early enough to count them. Tests with several runs call it for each run, which
        // replaces the subscriptions and begins the counts at 0.
        sessions = 0;
        registers = 0;
        sessionListener = UserAPI::ev_OnUserSession().Subscribe([this] { ++sessions; });
        registerListener = UserAPI::ev_OnUserRegister().Subscribe([this] { ++registers; });
    }

    // A user and both of its groups stored as reported, so that a start sends only the session.
    void StoreReportedUser() {
        // The ids are those of the two tests in the fixture's options. Without the sent marks,
        // each of them would add an ab_test request after the session.
        StoreUser("u7", "aa-tk-77");
        WriteSave("abData", R"({"m_abTests":[{"TestId":57,"Group":1,"SentToServer":true},)"
                            R"({"TestId":56,"Group":1,"SentToServer":true}]})");
    }

    // Game-side warnings (the platform's own transport lines aside).
    static int GameWarnings(const LogCapture& log) {
        int count = 0;
        for (const auto& line : log.Lines())
            if (line.level >= LogLevel::Warning && !line.text.starts_with("[Http]")) ++count;
        return count;
    }

    int sessions = 0;
    int registers = 0;
    Platform::EventSubscription sessionListener;
    Platform::EventSubscription registerListener;
};

TEST_F(UserSessionTest, AFreshInstallRegistersOpensASessionAndReportsItsGroups) {
    LogCapture log;
    Start(Options());
    Listen();
    ASSERT_TRUE(Settle());
    // The order follows from what each call needs: the session sends the id and token that the
    // registration returned, and the reports come after the session. The sequence holds only
    // names, so it does not depend on which report arrives first.
    EXPECT_EQ(server.Sequence(), (Names{"user_register", "user_session", "ab_test", "ab_test"}));

    const auto registration = server.Received("user_register").at(0);
    EXPECT_FALSE(registration.Field("platform").empty());
    EXPECT_FALSE(registration.Field("device_id").empty());
    EXPECT_EQ(registration.Field("language").size(), 2U);
    EXPECT_EQ(registration.Field("app_version"), Platform::AppInfo::Version());
    EXPECT_FALSE(registration.HasField("adid")) << "no advertising id is known yet";
    const auto session = server.Received("user_session").at(0);
    EXPECT_EQ(session.Field("user_id"), "u1");
    EXPECT_EQ(session.Field("access_token"), "tk-1-s3cr3t1");
    // The two reports travel side by side, so they may arrive in either order.
    std::map<std::string, std::string> reported;
    for (const auto& report : server.Received("ab_test"))
        reported[report.Field("test")] = report.Field("group");
    EXPECT_EQ(reported.size(), 2U);
    // Test 56 is fixed to B, while 57 is drawn at random with limit B, so either group may be
    // right.
    EXPECT_EQ(reported["56"], "B");
    EXPECT_TRUE(reported["57"] == "A" || reported["57"] == "B") << reported["57"];

    UserAPI& user = *services.user;
    EXPECT_TRUE(user.Initialized());
    EXPECT_TRUE(user.UserCreated());
    EXPECT_TRUE(user.IsNewUser());
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(registers, 1);
    EXPECT_EQ(User().userID, "u1");
    EXPECT_NE(ReadSave("UserData").find(R"("userID":"u1")"), std::string::npos);
    for (const Data::ABTest& test : Groups().GetUserABTests()) EXPECT_TRUE(test.SentToServer);
    EXPECT_NE(ReadSave("abData").find(R"("SentToServer":true)"), std::string::npos);
    EXPECT_EQ(services.abTests->CompletedIds().size(), 2U);

    // Neither the token nor the user id reaches a log line.
    for (const auto& line : log.Lines()) {
        // The token is searched by its middle part, which also finds a shortened copy. The id is
        // searched only in quotes or after a label, since a bare u1 could occur inside unrelated
        // text.
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("\"u1\""), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("ID: u1"), std::string::npos) << line.text;
    }
}

TEST_F(UserSessionTest, AStoredUserOpensASessionOnly) {
    // Only the stored groups of this call last; the user file is written again below with the
    // additional code field.
    StoreReportedUser();
    // A code kept in the older, reversible form ("CHESS-77-u7" in Base64) is replaced when the user loads.
    WriteSave("UserData", R"({"userID":"u7","accessToken":"aa-tk-77","DPHash":"Q0hFU1MtNzctdTc="})");
    Start(Options());
    Listen();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Sequence(), (Names{"user_session"}));
    EXPECT_EQ(server.Received("user_session").at(0).Field("user_id"), "u7");
    EXPECT_TRUE(services.user->Initialized());
    EXPECT_FALSE(services.user->IsNewUser());
    EXPECT_EQ(sessions, 1);
    EXPECT_EQ(registers, 0);
    EXPECT_EQ(User().DPHash.size(), 22U);
    EXPECT_EQ(User().DPHash, Data::UserData::MakeDPHash("u7", "aa-tk-77"));
}

TEST_F(UserSessionTest, TheServerMayRefuseAUserOnlyOncePerRun) {
    StoreReportedUser();
    server.Set("user_session", EndpointBehaviour::ReRegister);
    Start(Options());
    Listen();
    ASSERT_TRUE(Settle());
    // Refused, registered anew, refused again: the game waits for the next trigger instead of looping.
    EXPECT_EQ(server.Sequence(), (Names{"user_session", "user_register", "user_session"}));
    EXPECT_EQ(server.Received("user_session").at(1).Field("user_id"), "u1");
    EXPECT_EQ(sessions, 0);
    EXPECT_FALSE(services.user->Initialized());
    EXPECT_FALSE(services.user->LoadingSession());
    EXPECT_FALSE(services.user->LoadingRegister());

    // One minute is enough here, since no session has succeeded yet and the twenty-minute rule
    // counts from the last success. The third refusal brings no second registration: the one for
    // this run is used up.
    Resume(std::chrono::minutes(1));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("user_session"), 3U);
    EXPECT_EQ(server.Count("user_register"), 1U);

    server.Set("user_session", EndpointBehaviour::Normal);
    Resume(std::chrono::minutes(1));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(services.user->Initialized());
    EXPECT_EQ(sessions, 1);
}

TEST_F(UserSessionTest, SessionRepliesSwitchConsentFlagAnUpdateAndNameAnEvent) {
    StoreReportedUser();
    server.Set("user_session", EndpointBehaviour::ConsentOn);
    Start(Options());
    std::vector<std::string> analytics;
    std::vector<std::string> attribution;
    Network::ServiceHooks& hooks = Network::ServiceHooks::Current();
    auto a = hooks.ev_AnalyticsEvent.Subscribe([&](const std::string& name) { analytics.push_back(name); });
    auto b =
        hooks.ev_AttributionEvent.Subscribe([&](const std::string& name) { attribution.push_back(name); });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(hooks.UseCMP);
    EXPECT_TRUE(hooks.UseCMP_Personalized);
    EXPECT_FALSE(User().updateAvailable());

    // A later reply without the switches leaves them on; an update flag comes and goes with the replies.
    server.Set("user_session", EndpointBehaviour::UpdateRequired);
    Resume(std::chrono::minutes(21));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(hooks.UseCMP);
    EXPECT_TRUE(User().updateAvailable());

    server.Set("user_session", EndpointBehaviour::Normal);
    server.SetFirebaseEvent("chess_session");
    Resume(std::chrono::minutes(21));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(User().updateAvailable());
    EXPECT_EQ(analytics, (Names{"chess_session"}));
    EXPECT_EQ(attribution, (Names{"chess_session"}));
    EXPECT_EQ(server.Count("user_session"), 3U);
}

TEST_F(UserSessionTest, SessionsFollowTheTriggersAndTheTwentyMinuteRule) {
    StoreReportedUser();
    Start(Options());
    Listen();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(sessions, 1);

    // Connectivity returning after a session of this run sends nothing; a resume within 20 minutes neither.
    Network::NetworkStatusManager::ev_OnConnected().Raise();
    // The absences add up, because the time is counted from the last successful session and not
    // from the moment the app was paused: 19 minutes send nothing, 19 + 2 = 21 do.
    Resume(std::chrono::minutes(19));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("user_session"), 1U);
    Resume(std::chrono::minutes(2));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("user_session"), 2U);

    // A resume while a session is on its way sends nothing more; the time-out clears the flag.
    server.Set("user_session", EndpointBehaviour::Hang);
    Resume(std::chrono::minutes(21));
    harness->Step();
    EXPECT_TRUE(services.user->LoadingSession());
    // The request is still open, so even 21 more minutes start no second one. Settle then lasts
    // until the time-out of 400 ms has ended the call.
    Resume(std::chrono::minutes(21));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("user_session"), 3U);
    EXPECT_FALSE(services.user->LoadingSession());
    EXPECT_EQ(sessions, 2);

    // A failed call leaves the time of the last success, so the next trigger tries again at once.
    server.Set("user_session", EndpointBehaviour::Normal);
    // No time away is needed: the last success lies about 42 minutes back, counting the two
    // absences around the hanging call, which is past the twenty minutes.
    Resume(std::chrono::minutes(0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("user_session"), 4U);
    EXPECT_EQ(sessions, 3);
}

// Every bad reply the server can give: the game stays playable, the flags clear, nothing of the reply is
// kept, one warning is written, and the next trigger tries again.
TEST_F(UserSessionTest, BadRepliesLeaveNothingBehindAndTheNextTriggerTriesAgain) {
    const EndpointBehaviour bad[] = {
        EndpointBehaviour::ServerError, EndpointBehaviour::Hang,       EndpointBehaviour::Html,
        EndpointBehaviour::Empty,       EndpointBehaviour::Truncated,  EndpointBehaviour::Huge,
        EndpointBehaviour::WrongShape,  EndpointBehaviour::WrongTypes, EndpointBehaviour::Close,
    };
    for (const EndpointBehaviour behaviour : bad) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        // The session of a stored user.
        ASSERT_TRUE(Platform::Files::Delete(SaveFile("UserData")).Ok());
        StoreReportedUser();
        server.Set("user_session", behaviour);
        LogCapture log;
        Start(Options());
        Listen();
        const std::size_t before = server.Count("user_session");
        // Settle is content with five quiet frames, so on its own it could return before the
        // request has gone out. Waiting for one more request than before rules that out.
        ASSERT_TRUE(StepUntil([&] { return server.Count("user_session") > before; }));
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(services.user->LoadingSession());
        EXPECT_FALSE(services.user->Initialized());
        EXPECT_FALSE(User().updateAvailable());
        EXPECT_EQ(sessions, 0);
        // A broken session reply keeps the stored user and, unlike a refusal, leads to no
        // registration. The count runs over all rounds, so it must still be 0 in the last one.
        EXPECT_EQ(server.Count("user_register"), 0U);
        EXPECT_EQ(GameWarnings(log), 1);
        server.Set("user_session", EndpointBehaviour::Normal);
        // Connectivity opens a session here because none has succeeded in this run; after a
        // success the same event sends nothing.
        Network::NetworkStatusManager::ev_OnConnected().Raise();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(services.user->Initialized());
        EXPECT_EQ(sessions, 1);
        server.Set("user_session", EndpointBehaviour::Normal);
    }
}

TEST_F(UserSessionTest, BadRegistrationRepliesStoreNoUserAndDoNotLoop) {
    const EndpointBehaviour bad[] = {
        EndpointBehaviour::ServerError, EndpointBehaviour::Hang,       EndpointBehaviour::Html,
        EndpointBehaviour::Empty,       EndpointBehaviour::Truncated,  EndpointBehaviour::Huge,
        EndpointBehaviour::WrongShape,  EndpointBehaviour::WrongTypes, EndpointBehaviour::MissingFields,
        EndpointBehaviour::Close,
    };
    for (const EndpointBehaviour behaviour : bad) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        // Each round ends with a stored user, and the next start would then open a session instead
        // of registering, so the file has to go. In the first round there is none, and the
        // deletion must still report success.
        ASSERT_TRUE(Platform::Files::Delete(SaveFile("UserData")).Ok());
        server.Set("user_register", behaviour);
        LogCapture log;
        Start(Options());
        Listen();
        const std::size_t before = server.Count("user_register");
        ASSERT_TRUE(StepUntil([&] { return server.Count("user_register") > before; }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(server.Count("user_register"), before + 1) << "no second registration without a trigger";
        EXPECT_FALSE(services.user->LoadingRegister());
        EXPECT_FALSE(services.user->UserCreated());
        EXPECT_FALSE(User().IsValid());
        EXPECT_FALSE(Platform::Files::Exists(SaveFile("UserData")));
        EXPECT_EQ(registers, 0);
        EXPECT_EQ(GameWarnings(log), 1);

        server.Set("user_register", EndpointBehaviour::Normal);
        // A resume is a new trigger while no user exists. The registration it brings leads
        // straight on to the session, so both events come from this one resume.
        Resume(std::chrono::minutes(1));
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(User().IsValid());
        EXPECT_TRUE(services.user->Initialized());
        EXPECT_EQ(registers, 1);
        EXPECT_EQ(sessions, 1);
    }
}

TEST_F(UserSessionTest, TheResumeListenerGoesWithTheUserApi) {
    StoreReportedUser();
    Start(Options());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(server.Count("user_session"), 1U);
    services.user->Destroy();
    services.user = nullptr;
    harness->Step();
    // Thirty minutes would be enough for a new session if the user API still listened, so the
    // count of 1 shows that its resume listener is gone.
    Resume(std::chrono::minutes(30));
    Network::NetworkStatusManager::ev_OnConnected().Raise();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("user_session"), 1U);
}

TEST_F(UserSessionTest, WithNoServerConfiguredTheGamePlaysOfflineAfterOneLogLine) {
    StoreUser("u7", "aa-tk-77");
    LogCapture log;
    // An empty server address also keeps the fixture from creating an HTTP client, so the calls
    // below get none from it to send with.
    Start(Options(false));
    harness->RunFor(60.0);
    Resume(std::chrono::minutes(30));
    services.gameplay->CallAPI_PuzzlePlayed();
    services.ads->CallAPI_AdRevenue(0.5);
    harness->Step(10);
    EXPECT_EQ(server.Raw().RequestCount(), 0U);
    EXPECT_EQ(log.Count("No game server is configured"), 1);
    EXPECT_EQ(log.Count("", LogLevel::Warning), 0);
    // The start-up step completes instead of waiting for a server, so code that awaits it can go
    // on.
    EXPECT_TRUE(initialize.IsCompletedSuccessfully());
    EXPECT_FALSE(services.user->Initialized());
    EXPECT_FALSE(services.user->LoadingSession());
    EXPECT_FALSE(services.status->ConnectionChecking());
    // Groups are still drawn and kept locally; unreported revenue waits for a server.
    EXPECT_TRUE(Groups().HasABTest(Data::ABTestId::BACKGROUND_MUSIC));
    EXPECT_DOUBLE_EQ(Data::DataManager::adsData().revenue_pending_banners, 0.5);
}

} // namespace
