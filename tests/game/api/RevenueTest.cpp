#include "OnlineFixture.h"

#include <set>
#include <string>
#include <vector>

#include "game/utility/DateTimeUtility.h"

namespace {

using namespace Torvane;
using Data::AdType;
using Testing::EndpointBehaviour;

class RevenueTest : public Testing::OnlineFixture {
protected:
    // A stored user whose session has been opened, so that only the reports under test go out.
    void StartWithUser() {
        StoreUser("u7", "aa-tk-77");
        WriteSave("abData", R"({"m_abTests":[{"TestId":57,"Group":1,"SentToServer":true},)"
                            R"({"TestId":56,"Group":1,"SentToServer":true}]})");
        Start(Options());
        ASSERT_TRUE(Settle());
        ASSERT_EQ(server.Sequence(), (std::vector<std::string>{"user_session"}));
    }

    static double Pending() { return Data::DataManager::adsData().revenue_pending_banners; }
    std::string LastRevenueSent() { return server.Received("ad_revenue").back().Field("revenue"); }
};

TEST_F(RevenueTest, RevenueThatArrivesDuringAReportStaysPending) {
    StartWithUser();
    API::AdsAPI& ads = *services.ads;
    ads.AddPendingBannerRevenue(0.004);
    server.Set("ad_revenue", EndpointBehaviour::Hang);
    ads.CallAPI_AdRevenue(0.0123456789);
    EXPECT_DOUBLE_EQ(ads.PendingInFlight(), 0.004);
    // A banner while the report is on its way, and a second impression that must not resend the first amount.
    ads.AddPendingBannerRevenue(0.002);
    ads.CallAPI_AdRevenue(0.01);
    ASSERT_TRUE(StepUntil([&] { return server.Count("ad_revenue") == 2; }));
    // Two reports side by side may arrive in either order.
    std::set<std::string> amounts;
    for (const auto& report : server.Received("ad_revenue")) {
        amounts.insert(report.Field("revenue"));
        EXPECT_EQ(report.Field("user_id"), "u7");
    }
    EXPECT_EQ(amounts, (std::set<std::string>{"0.016346", "0.012000"}));
    // Both time out: nothing was confirmed, so all of it waits, the impressions included.
    ASSERT_TRUE(Settle());
    EXPECT_DOUBLE_EQ(ads.PendingInFlight(), 0.0);
    EXPECT_NEAR(Pending(), 0.006 + 0.0123456789 + 0.01, 1e-12);

    // The next report carries it all; a banner arriving meanwhile survives the confirmation.
    server.Set("ad_revenue", EndpointBehaviour::Normal);
    ads.CallAPI_AdRevenue(0.001);
    ads.AddPendingBannerRevenue(0.003);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LastRevenueSent(), "0.029346");
    EXPECT_NEAR(Pending(), 0.003, 1e-12);
    EXPECT_NE(ReadSave("adsData").find("revenue_pending_banners"), std::string::npos);
}

// Banner revenue an earlier run left pending goes out in one report at the next start, once the loader has
// read the ads data (the scene's services start before that, when the amount still reads 0).
TEST_F(RevenueTest, RevenueLeftPendingByAnEarlierRunIsReportedOnceTheDataAreLoaded) {
    WriteSave("adsData", R"({"revenue_pending_banners":0.004})");
    StartWithUser();
    EXPECT_EQ(server.Count("ad_revenue"), 0U);
    Platform::Task<> loaded = Data::DataManager::Instance()->Initialize();
    ASSERT_TRUE(StepUntil([&] { return loaded.IsCompleted(); }));
    ASSERT_TRUE(StepUntil([&] { return server.Count("ad_revenue") == 1; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("ad_revenue"), 1U);
    EXPECT_EQ(LastRevenueSent(), "0.004000");
    EXPECT_NEAR(Pending(), 0.0, 1e-12);
}

TEST_F(RevenueTest, AReportThatFailsOrCannotBeSentKeepsTheRevenue) {
    struct Case {
        EndpointBehaviour behaviour;
        double pendingAfter; // pending 0.004, then an impression of 0.01
    };
    const Case cases[] = {
        {EndpointBehaviour::Normal, 0.0},       {EndpointBehaviour::ServerError, 0.014},
        {EndpointBehaviour::Html, 0.014},       {EndpointBehaviour::MissingFields, 0.014},
        {EndpointBehaviour::WrongShape, 0.014}, {EndpointBehaviour::Empty, 0.014},
    };
    StartWithUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        Data::DataManager::adsData().revenue_pending_banners = 0.004;
        server.Set("ad_revenue", c.behaviour);
        services.ads->CallAPI_AdRevenue(0.01);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(LastRevenueSent(), "0.014000");
        EXPECT_NEAR(Pending(), c.pendingAfter, 1e-12);
    }
}

TEST_F(RevenueTest, WithoutAValidUserNothingIsSentAndNothingIsLost) {
    server.Set("user_register", EndpointBehaviour::ServerError);
    Start(Options());
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(User().IsValid());
    services.ads->AddPendingBannerRevenue(0.004);
    services.ads->CallAPI_AdRevenue(0.01);
    services.gameplay->CallAPI_PuzzlePlayed();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("ad_revenue"), 0U);
    EXPECT_EQ(server.Count("puzzle_played"), 0U);
    EXPECT_NEAR(Pending(), 0.014, 1e-12);

    // Once a user exists, the next start flushes what waited, and puzzles are reported.
    server.Set("user_register", EndpointBehaviour::Normal);
    Resume(std::chrono::minutes(1));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(User().IsValid());
    services.gameplay->CallAPI_PuzzlePlayed();
    services.ads->CallAPI_AdRevenue(0.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LastRevenueSent(), "0.014000");
    EXPECT_EQ(server.Received("puzzle_played").at(0).Field("access_token"), "tk-1-s3cr3t1");
    EXPECT_NEAR(Pending(), 0.0, 1e-12);
}

TEST_F(RevenueTest, EverySixthInterstitialOfADayRaisesTheRevenueEvent) {
    Start(Options(false));
    std::vector<double> attribution;
    std::vector<double> analytics;
    Network::ServiceHooks& hooks = Network::ServiceHooks::Current();
    auto a = hooks.ev_AttributionRevenueEvent.Subscribe(
        [&](const std::string& name, const std::string& currency, double sum) {
            EXPECT_EQ(name, "fb_inter_iap");
            EXPECT_EQ(currency, "USD");
            attribution.push_back(sum);
        });
    auto b = hooks.ev_AnalyticsNumberEvent.Subscribe(
        [&](const std::string& name, const std::string& parameter, double value) {
            EXPECT_EQ(name, "fb_inter_iap");
            EXPECT_EQ(parameter, "revenue");
            analytics.push_back(value);
        });
    API::AdsAPI& ads = *services.ads;
    const AdType order[] = {AdType::Interstitial, AdType::Banner,       AdType::Interstitial,
                            AdType::Rewarded,     AdType::Interstitial, AdType::Interstitial,
                            AdType::Banner,       AdType::Interstitial, AdType::Interstitial};
    for (const AdType type : order) ads.ProcessSingularFBEvent(0.01, "USD", type);
    ASSERT_EQ(attribution.size(), 1U);
    EXPECT_NEAR(attribution[0], 0.09, 1e-12);
    EXPECT_EQ(analytics, attribution);
    EXPECT_TRUE(Data::DataManager::adsData().revenue_registry_24h.empty());

    // Five, then a day without ads: the window has forgotten them.
    for (int i = 0; i < 5; ++i) ads.ProcessSingularFBEvent(0.01, "USD", AdType::Interstitial);
    harness->GetClock().Advance(25 * 3600.0);
    ads.ProcessSingularFBEvent(0.01, "USD", AdType::Interstitial);
    EXPECT_EQ(attribution.size(), 1U);
    EXPECT_EQ(Data::DataManager::adsData().revenue_registry_24h.size(), 1U);
}

} // namespace
