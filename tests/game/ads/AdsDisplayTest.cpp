#include "../analytics/ReportsFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsGate.h"
#include "game/data/manager/DataManager.h"
#include "game/rewards/RewardedAds.h"
#include "platform/sdk/HouseAdPresenter.h"

namespace Torvane::Testing {
namespace {

using Ads::AdsManager;
using Ads::AdState;
using Platform::Sdk::HouseAdFormat;
using Platform::Sdk::HouseAdNetwork;
using Platform::Sdk::HouseAdSettings;

// Draws nothing: records what the house network puts on screen and closes it when the test says.
class ScriptedPresenter final : public Platform::Sdk::IHouseAdPresenter {
public:
    void ShowFullScreen(HouseAdFormat format, const std::string& adUnit,
                        std::function<void(bool)> closed) override {
        shown.push_back(format);
        units.push_back(adUnit);
        close = std::move(closed);
    }
    void ShowBanner(const std::string& /*adUnit*/) override {
        banner = true;
        ++banners;
    }
    void HideBanner() override { banner = false; }

    // Closes the creative on screen; the player watched it to the end or not.
    void Close(bool watched) {
        if (close) close(watched);
    }

    std::vector<HouseAdFormat> shown;
    std::vector<std::string> units;
    std::function<void(bool)> close;
    bool banner = false;
    int banners = 0;
};

template <class... Args>
std::function<void(Args...)> Twice(std::function<void(Args...)> callback) {
    if (!callback) return callback;
    return [callback](Args... args) {
        callback(args...);
        callback(args...);
    };
}

// A mediation SDK that says everything twice: the house network behind it, each callback repeated.
class TwiceSayingMediation final : public Platform::Sdk::IAdMediationSdk {
public:
    explicit TwiceSayingMediation(std::shared_ptr<HouseAdNetwork> inner) : m_inner(std::move(inner)) {}
    void SetCallbacks(Platform::Sdk::AdMediationCallbacks c) override {
        c.onInitialized = Twice(std::move(c.onInitialized));
        c.onInterstitialLoaded = Twice(std::move(c.onInterstitialLoaded));
        c.onInterstitialLoadFailed = Twice(std::move(c.onInterstitialLoadFailed));
        c.onInterstitialHidden = Twice(std::move(c.onInterstitialHidden));
        c.onInterstitialDisplayFailed = Twice(std::move(c.onInterstitialDisplayFailed));
        c.onInterstitialRevenuePaid = Twice(std::move(c.onInterstitialRevenuePaid));
        c.onRewardedLoaded = Twice(std::move(c.onRewardedLoaded));
        c.onRewardedLoadFailed = Twice(std::move(c.onRewardedLoadFailed));
        c.onRewardedHidden = Twice(std::move(c.onRewardedHidden));
        c.onRewardedDisplayFailed = Twice(std::move(c.onRewardedDisplayFailed));
        c.onRewardReceived = Twice(std::move(c.onRewardReceived));
        c.onRewardedRevenuePaid = Twice(std::move(c.onRewardedRevenuePaid));
        c.onBannerLoaded = Twice(std::move(c.onBannerLoaded));
        c.onBannerLoadFailed = Twice(std::move(c.onBannerLoadFailed));
        c.onBannerRevenuePaid = Twice(std::move(c.onBannerRevenuePaid));
        m_inner->SetCallbacks(std::move(c));
    }
    void ClearCallbacks() override { m_inner->ClearCallbacks(); }
    void Initialize() override { m_inner->Initialize(); }
    void SetUserId(const std::string& id) override { m_inner->SetUserId(id); }
    void SetHasUserConsent(bool consent) override { m_inner->SetHasUserConsent(consent); }
    void SetDoNotSell(bool value) override { m_inner->SetDoNotSell(value); }
    void SetMuted(bool muted) override { m_inner->SetMuted(muted); }
    bool IsTablet() const override { return m_inner->IsTablet(); }
    void SetExtraParameter(const std::string& key, const std::string& value) override {
        m_inner->SetExtraParameter(key, value);
    }
    void SetUnitExtraParameter(const std::string& unit, const std::string& key,
                               const std::string& value) override {
        m_inner->SetUnitExtraParameter(unit, key, value);
    }
    void SetLocalExtraParameter(const std::string& unit, const std::string& key,
                                const Platform::Sdk::LocalExtraValue& value) override {
        m_inner->SetLocalExtraParameter(unit, key, value);
    }
    void LoadInterstitial(const std::string& unit) override { m_inner->LoadInterstitial(unit); }
    bool IsInterstitialReady(const std::string& unit) const override {
        return m_inner->IsInterstitialReady(unit);
    }
    void ShowInterstitial(const std::string& unit) override { m_inner->ShowInterstitial(unit); }
    void LoadRewarded(const std::string& unit) override { m_inner->LoadRewarded(unit); }
    bool IsRewardedReady(const std::string& unit) const override { return m_inner->IsRewardedReady(unit); }
    void ShowRewarded(const std::string& unit) override { m_inner->ShowRewarded(unit); }
    void CreateBanner(const std::string& unit) override { m_inner->CreateBanner(unit); }
    void ShowBanner(const std::string& unit) override { m_inner->ShowBanner(unit); }
    void HideBanner(const std::string& unit) override { m_inner->HideBanner(unit); }
    void DestroyBanner(const std::string& unit) override { m_inner->DestroyBanner(unit); }

private:
    std::shared_ptr<HouseAdNetwork> m_inner;
};

// The display rules of the ad manager on the house network, with a presenter the test drives, on the
// manual clock.
class AdsDisplayTest : public ReportsFixture {
protected:
    void Start(const HouseAdSettings& settings = Fast(),
               const std::function<void(HouseAdNetwork&)>& setUp = {}, bool sayTwice = false) {
        house = std::make_shared<HouseAdNetwork>(settings);
        house->SetPresenter(presenter);
        if (sayTwice) mediation = std::make_shared<TwiceSayingMediation>(house);
        units = Ads::AdsSettings::Load();
        if (setUp) setUp(*house);
        StartReports();
        MakeAnalyticsReady();
        Session(false);
        ASSERT_TRUE(harness->RunUntil([&] { return adsManager->Initialized(); }, 100));
        harness->Step(8); // the preloads and the second slots behind them
    }
    static HouseAdSettings Fast() {
        HouseAdSettings settings;
        settings.loadLatency = 0.0;
        settings.ecpm = 4.0;
        return settings;
    }
    // Shows an interstitial and answers what its close action got (-1: not run yet) once it is on screen.
    void ShowInterstitial() {
        closes.clear();
        adsManager->Show_Interstitial([this](bool shown) { closes.push_back(shown); });
        harness->RunFor(0.5);
    }
    void ShowRewarded() {
        adsManager->Show_Rewarded([this] { order.emplace_back("close"); },
                                  [this] { order.emplace_back("reward"); });
        harness->RunFor(0.5);
    }
    int Events(const std::string& name) const {
        return static_cast<int>(std::count(analytics->events.begin(), analytics->events.end(), name));
    }

    std::shared_ptr<ScriptedPresenter> presenter = std::make_shared<ScriptedPresenter>();
    Ads::AdsSettings units;
    std::vector<bool> closes;
    std::vector<std::string> order;
};

// A plain interstitial: shown, closed with true, then no other for 120 s after it closed.
TEST_F(AdsDisplayTest, InterstitialsKeepTheirGapAfterAClose) {
    Start();
    int hidden = 0;
    auto listener = AdsManager::E_Interstitial_OnAdHidden().Subscribe([&] { ++hidden; });
    ShowInterstitial();
    ASSERT_EQ(presenter->shown.size(), 1U);
    EXPECT_EQ(presenter->shown[0], HouseAdFormat::Interstitial);
    EXPECT_TRUE(closes.empty()) << "the close action waits for the close";
    EXPECT_TRUE(adsManager->FullScreenShowing());
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(adsManager->FullScreenShowing());
    EXPECT_NEAR(adsManager->InterstitialGapRemaining(), 120.0, 0.5);

    harness->RunFor(60.0);
    ShowInterstitial();
    EXPECT_EQ(closes, std::vector<bool>{false}) << "60 s after the close: nothing is shown";
    EXPECT_EQ(presenter->shown.size(), 1U);
    harness->RunFor(61.0);
    ShowInterstitial();
    EXPECT_EQ(presenter->shown.size(), 2U) << "after the gap the next one shows";
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(closes, std::vector<bool>{true});
}

// Only a slot that can show is chosen: the second slot, worth more, is shown when ready, but a second slot
// that failed to load leaves the first one to show. With ads removed no interstitial shows at all.
TEST_F(AdsDisplayTest, TheBestReadySlotShowsAndRemovedAdsShowNone) {
    const Ads::AdsSettings configured = Ads::AdsSettings::Load();
    Start(Fast(), [&](HouseAdNetwork& network) {
        network.SetUnitFills(configured.ADUNIT_INTERSTITIAL_MAX_2, false);
    });
    EXPECT_EQ(adsManager->InterstitialSlot(1).State(), AdState::Ready);
    EXPECT_NE(adsManager->InterstitialSlot(2).State(), AdState::Ready);
    adsManager->InterstitialSlot(2).SetAdValue(1.0F); // worth more, but not loaded
    ShowInterstitial();
    ASSERT_EQ(presenter->units.size(), 1U);
    EXPECT_EQ(presenter->units[0], units.ADUNIT_INTERSTITIAL_MAX);
    presenter->Close(true);
    harness->Step(2);

    Data::DataManager::userData().Inventory().adsRemoved(true);
    harness->RunFor(130.0);
    ShowInterstitial();
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(presenter->units.size(), 1U);
    // A rewarded ad still shows, and may be the loaded interstitial.
    ShowRewarded();
    EXPECT_EQ(presenter->units.size(), 2U);
}

// Without a rewarded ad the loaded interstitial stands in: on its close the close action runs, then the
// reward; no interstitial gap starts. A rewarded ad closed early earns nothing; one watched to the end
// earns its reward once, whatever the SDK repeats.
TEST_F(AdsDisplayTest, RewardedAdsRewardOnlyWhatWasWatched) {
    const Ads::AdsSettings configured = Ads::AdsSettings::Load();
    Start(Fast(), [&](HouseAdNetwork& network) {
        network.SetUnitFills(configured.ADUNIT_REWARDED_MAX, false);
        network.SetUnitFills(configured.ADUNIT_REWARDED_MAX_2, false);
    });
    ASSERT_TRUE(adsManager->IsReady_Rewarded()) << "a loaded interstitial serves as a rewarded ad";
    ShowRewarded();
    ASSERT_EQ(presenter->shown.size(), 1U);
    EXPECT_EQ(presenter->shown[0], HouseAdFormat::Interstitial);
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "reward"}));
    EXPECT_EQ(adsManager->InterstitialGapRemaining(), 0.0) << "a stand-in starts no gap";

    // The real rewarded units fill again.
    house->SetUnitFills(units.ADUNIT_REWARDED_MAX, true);
    house->SetUnitFills(units.ADUNIT_REWARDED_MAX_2, true);
    harness->RunFor(70.0); // the failed slot's retry
    ASSERT_TRUE(adsManager->RewardedSlot(1).State() == AdState::Ready ||
                adsManager->RewardedSlot(2).State() == AdState::Ready);
    // Make sure the rewarded slot wins over the interstitials.
    adsManager->InterstitialSlot(1).SetAdValue(0.0F);
    adsManager->InterstitialSlot(2).SetAdValue(0.0F);
    order.clear();
    ShowRewarded();
    ASSERT_EQ(presenter->shown.back(), HouseAdFormat::Rewarded);
    auto close = presenter->close;
    presenter->Close(false); // closed before the end
    harness->Step(2);
    EXPECT_EQ(order, std::vector<std::string>{"close"}) << "closed early: no reward";
    close(true); // the same creative answering again
    harness->Step(2);
    EXPECT_EQ(order, std::vector<std::string>{"close"});

    harness->RunFor(1.0);
    order.clear();
    ASSERT_TRUE(adsManager->IsReady_Rewarded());
    adsManager->InterstitialSlot(1).SetAdValue(0.0F);
    adsManager->InterstitialSlot(2).SetAdValue(0.0F);
    ShowRewarded();
    ASSERT_EQ(presenter->shown.back(), HouseAdFormat::Rewarded);
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "reward"}));
    EXPECT_EQ(Events("ad_impression_applovin"), 3) << "one paid impression per show";
}

// An SDK that never closes nor fails its ad: after the safety time-out the show counts as failed, the
// close action runs once with nothing earned, and a close arriving afterwards does nothing.
TEST_F(AdsDisplayTest, ASilentSdkGivesTheScreenBackAfterTheSafetyTimeout) {
    Start();
    ShowInterstitial();
    ASSERT_TRUE(adsManager->FullScreenShowing());
    harness->RunFor(AdsManager::SHOW_SAFETY_TIMEOUT + 1.0);
    EXPECT_FALSE(adsManager->FullScreenShowing());
    EXPECT_EQ(closes, std::vector<bool>{false});
    presenter->Close(true); // late
    harness->Step(2);
    EXPECT_EQ(closes, std::vector<bool>{false}) << "the late close runs nothing again";
    EXPECT_EQ(adsManager->InterstitialGapRemaining(), 0.0);

    harness->RunFor(5.0);
    order.clear();
    adsManager->RewardedSlot(1).SetAdValue(1.0F);
    ShowRewarded();
    ASSERT_TRUE(adsManager->FullScreenShowing());
    // A second show while one is on screen is refused at once.
    bool refused = false;
    adsManager->Show_Interstitial([&](bool shown) { refused = !shown; });
    EXPECT_TRUE(refused);
    harness->RunFor(AdsManager::SHOW_SAFETY_TIMEOUT + 1.0);
    EXPECT_EQ(order, std::vector<std::string>{"close"});
    presenter->Close(true); // watched after all, too late
    harness->Step(2);
    EXPECT_EQ(order, std::vector<std::string>{"close"}) << "no reward after the time-out";
}

// A network that says everything twice: each close action and reward runs once, each impression is
// reported once.
TEST_F(AdsDisplayTest, AnSdkThatAnswersTwiceCountsOnce) {
    Start(Fast(), {}, true);
    ShowInterstitial();
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(closes, std::vector<bool>{true});
    harness->RunFor(1.0);
    adsManager->RewardedSlot(1).SetAdValue(1.0F);
    ShowRewarded();
    ASSERT_EQ(presenter->shown.size(), 2U);
    EXPECT_EQ(presenter->shown[1], HouseAdFormat::Rewarded);
    harness->RunFor(2.0);
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "reward"}));
    EXPECT_EQ(Events("ad_impression_applovin"), 2);
    EXPECT_EQ(Data::DataManager::adsData().revenue_registry_24h.size(), 2U);
}

// A network that fails every load: nothing shows, every close action runs at once, the game goes on.
TEST_F(AdsDisplayTest, ANetworkThatNeverFillsShowsNothing) {
    HouseAdSettings settings = Fast();
    settings.fillRate = 0.0;
    Start(settings);
    EXPECT_FALSE(adsManager->IsReady_Rewarded());
    ShowInterstitial();
    ShowRewarded();
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_EQ(order, std::vector<std::string>{"close"});
    EXPECT_TRUE(presenter->shown.empty());
    EXPECT_FALSE(adsManager->FullScreenShowing());
}

// The banner is on screen only while the rule holds (three games played, a screen that carries it), and
// each time it is put on screen is one paid impression, pooled for the next full-screen report.
TEST_F(AdsDisplayTest, TheBannerShowsOnTheRightScreensOnly) {
    bool onGameScreen = true;
    bannerScreens = [&] { return onGameScreen; };
    Start();
    EXPECT_FALSE(presenter->banner) << "fewer than three games played";
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    harness->Step(4);
    EXPECT_TRUE(presenter->banner);
    EXPECT_TRUE(adsManager->IsDisplaying_Banner());
    onGameScreen = false;
    harness->Step(2);
    EXPECT_FALSE(presenter->banner);
    onGameScreen = true;
    harness->Step(6);
    EXPECT_TRUE(presenter->banner);
    EXPECT_EQ(presenter->banners, 2);
    EXPECT_EQ(Events("ad_impression_applovin"), 2);
    EXPECT_NEAR(Data::DataManager::adsData().revenue_pending_banners, 0.008, 1e-9);
    Data::DataManager::userData().Inventory().adsRemoved(true);
    harness->Step(2);
    EXPECT_FALSE(presenter->banner);
}

// Paid impressions: one analytics event and one attribution revenue each, with the parameters in order;
// an impression reported twice counts once, and one worth 3 or more is dropped.
TEST_F(AdsDisplayTest, EachPaidImpressionIsReportedOnce) {
    Start();
    const Platform::Sdk::AdInfo info{"unit", "Torvane House", 0.01, "imp-1"};
    adsManager->RegisterPaidEvent(Ads::AdType::Interstitial, "Applovin", info, "USD");
    adsManager->RegisterPaidEvent(Ads::AdType::Interstitial, "Applovin", info, "USD");
    adsManager->RegisterPaidEvent(Ads::AdType::Rewarded, "Applovin", {"unit", "Torvane House", 3.5, "imp-2"},
                                  "USD");
    harness->Step(2);
    ASSERT_EQ(Events("ad_impression_applovin"), 1);
    const auto& parameters = analytics->parameters.back();
    ASSERT_EQ(parameters.size(), 6U);
    EXPECT_EQ(parameters[0].name, "ad_platform");
    EXPECT_EQ(parameters[1].name, "ad_source");
    EXPECT_EQ(parameters[2].name, "ad_unit_name");
    EXPECT_EQ(std::get<std::string>(parameters[3].value), "Interstitial");
    EXPECT_DOUBLE_EQ(std::get<double>(parameters[4].value), 0.01);
    EXPECT_EQ(std::get<std::string>(parameters[5].value), "USD");
    EXPECT_EQ(std::count(attribution->events.begin(), attribution->events.end(), "Applovin"), 1);
    EXPECT_EQ(Data::DataManager::adsData().revenue_registry_24h.size(), 1U);
}

// The screens' gate: nothing before the ads start, then the manager's answers; the rewards' seam follows it.
TEST_F(AdsDisplayTest, TheGateAndTheRewardsSeamAnswerForTheManager) {
    auto gate = std::make_shared<Ads::AdsGate>();
    bool answered = false;
    gate->Show_Interstitial([&](bool shown) { answered = !shown; });
    EXPECT_TRUE(answered) << "no ad manager: nothing shown";
    Start();
    Ads::AdsGate::InstallRewardedSeam(gate);
    EXPECT_TRUE(Rewards::RewardedAds::IsReady_Rewarded());
    int loaded = 0;
    auto listener = gate->ev_RewardedLoaded.Subscribe([&] { ++loaded; });
    gate->Request_Rewarded();
    EXPECT_EQ(loaded, 1) << "a ready ad answers at once";
    Rewards::RewardedAds::Show_Rewarded([this] { order.emplace_back("close"); },
                                        [this] { order.emplace_back("reward"); });
    harness->RunFor(0.5);
    ASSERT_FALSE(presenter->shown.empty());
    presenter->Close(true);
    harness->Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "reward"}));
    gate.reset();
    EXPECT_FALSE(Rewards::RewardedAds::IsReady_Rewarded()) << "the seam does not outlive the gate";
}

} // namespace
} // namespace Torvane::Testing
