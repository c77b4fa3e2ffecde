#include "../analytics/ReportsFixture.h"

#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/manager/DataManager.h"

namespace Torvane::Testing {
namespace {

using Ads::AdsManager;
using Ads::AdState;
using Platform::Sdk::AdBlockedIncident;
using Platform::Sdk::AdQualityCallbacks;
using Platform::Sdk::AdQualityConfig;
using Platform::Sdk::AdQualityFormat;
using Platform::Sdk::HouseAdNetwork;
using Platform::Sdk::HouseAdSettings;
using Platform::Sdk::PreBidError;
using Platform::Sdk::PreBidResponse;

// The house network's watcher, counting every call the ad manager makes to it.
class CountingQuality final : public Platform::Sdk::IAdQualitySdk {
public:
    explicit CountingQuality(std::shared_ptr<HouseAdNetwork> inner) : m_inner(std::move(inner)) {}
    void SetQualityCallbacks(AdQualityCallbacks callbacks) override {
        ++calls;
        callbacksSet = callbacks;
        // The incidents reach the ad manager only while `forwardIncidents` holds.
        auto blocked = callbacks.onAdBlocked;
        callbacks.onAdBlocked = [this, blocked](const std::optional<AdBlockedIncident>& incident) {
            if (forwardIncidents && blocked) blocked(incident);
        };
        m_inner->SetQualityCallbacks(std::move(callbacks));
    }
    void ClearQualityCallbacks() override { m_inner->ClearQualityCallbacks(); }
    void InitializeQuality(const AdQualityConfig& config) override {
        ++calls;
        m_inner->InitializeQuality(config);
    }
    bool IsInterstitialBlocked(const std::string& unit) const override {
        ++calls;
        return m_inner->IsInterstitialBlocked(unit);
    }
    bool IsRewardedBlocked(const std::string& unit) const override {
        ++calls;
        return m_inner->IsRewardedBlocked(unit);
    }
    void WatchBanner(const std::string& unit, const std::string& position) override {
        ++calls;
        m_inner->WatchBanner(unit, position);
    }
    void UnwatchBanner(const std::string& unit) override {
        ++calls;
        m_inner->UnwatchBanner(unit);
    }

    mutable int calls = 0;
    bool forwardIncidents = true;
    AdQualityCallbacks callbacksSet;

private:
    std::shared_ptr<HouseAdNetwork> m_inner;
};

// The ad manager on the house network with its header bidder and its quality watcher, for a player of
// group A or B of the ad-quality test.
class AdQualityTest : public ReportsFixture {
protected:
    void Start(bool groupB, const HouseAdSettings& settings = Fast(),
               const std::function<void(HouseAdNetwork&)>& setUp = {}) {
        house = std::make_shared<HouseAdNetwork>(settings);
        counting = std::make_shared<CountingQuality>(house);
        quality = counting;
        units = Ads::AdsSettings::Load();
        if (setUp) setUp(*house);
        StartReports();
        Data::DataManager::abTestData().SetABTest(
            {Data::ABTestId::APPHARBR, groupB ? Data::ABGroup::B : Data::ABGroup::A});
        Session(false);
        ASSERT_TRUE(harness->RunUntil([&] { return adsManager->Initialized(); }, 100));
        harness->Step(8); // the preloads and the second slots behind them
    }
    static HouseAdSettings Fast() {
        HouseAdSettings settings;
        settings.loadLatency = 0.0;
        return settings;
    }
    int LoadsOf(const std::string& unit) const {
        int count = 0;
        for (const HouseAdNetwork::Load& load : house->Loads()) count += load.adUnit == unit ? 1 : 0;
        return count;
    }
    // What the interstitial's close action answered, once it ran.
    std::vector<bool> ShowInterstitial() {
        std::vector<bool> closes;
        adsManager->Show_Interstitial([&closes](bool shown) { closes.push_back(shown); });
        harness->RunFor(0.5);
        return closes;
    }

    std::shared_ptr<CountingQuality> counting;
    Ads::AdsSettings units;
};

TEST_F(AdQualityTest, APlayerOutsideGroupBNeverStartsNorAsksTheWatcher) {
    Start(false, Fast(), [this](HouseAdNetwork& network) {
        network.SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX, true);
        network.SetUnitBlocked(units.ADUNIT_BANNER_MAX, true);
    });
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    EXPECT_EQ(ShowInterstitial(), std::vector<bool>{true}) << "the interstitial closed by itself";
    adsManager->Show_Rewarded([] {}, [] {});
    harness->RunFor(0.5);
    EXPECT_EQ(counting->calls, 0);
    EXPECT_FALSE(house->QualityAsked());
    EXPECT_TRUE(house->WatchedBannerPosition(units.ADUNIT_BANNER_MAX).empty());
}

// Group B: the watcher starts after the mediation SDK with the two keys and the four full-screen units;
// a loaded unit it blocked is not shown (nor used in place of a rewarded ad) until a new ad is loaded.
TEST_F(AdQualityTest, AGroupBPlayerIsNotShownABlockedAd) {
    Start(true, Fast(), [this](HouseAdNetwork& network) {
        counting->forwardIncidents = false; // the blocked ads stay loaded
        network.SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX, true);
        network.SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX_2, true);
    });
    ASSERT_TRUE(house->QualityStarted()) << "up before the preloads, which it judges";
    const AdQualityConfig& config = house->QualityConfig();
    EXPECT_EQ(config.firstKey, units.AppHarbrAPIKey_Android);
    EXPECT_EQ(config.secondKey, units.AppHarbrAPIKey_IOS);
    EXPECT_FALSE(config.debug);
    EXPECT_EQ(config.interstitialUnits,
              (std::vector<std::string>{units.ADUNIT_INTERSTITIAL_MAX, units.ADUNIT_INTERSTITIAL_MAX_2}));
    EXPECT_EQ(config.rewardedUnits,
              (std::vector<std::string>{units.ADUNIT_REWARDED_MAX, units.ADUNIT_REWARDED_MAX_2}));

    ASSERT_EQ(adsManager->InterstitialSlot(1).State(), AdState::Ready);
    ASSERT_TRUE(house->IsInterstitialReady(units.ADUNIT_INTERSTITIAL_MAX));
    ASSERT_TRUE(house->IsInterstitialBlocked(units.ADUNIT_INTERSTITIAL_MAX));
    const int asked = counting->calls;
    EXPECT_EQ(ShowInterstitial(), std::vector<bool>{false});
    EXPECT_GT(counting->calls, asked) << "the display check asks the watcher";
    EXPECT_FALSE(adsManager->FullScreenShowing());

    // A blocked interstitial does not stand in for a rewarded ad either, though it is worth as much.
    adsManager->RewardedSlot(1).RequestAd(true);
    adsManager->RewardedSlot(2).RequestAd(true);
    EXPECT_FALSE(adsManager->IsReady_Rewarded()) << "only the blocked interstitials are loaded";
    harness->Step(6);
    ASSERT_TRUE(adsManager->IsReady_Rewarded());
    std::vector<std::string> order;
    adsManager->Show_Rewarded([&] { order.emplace_back("close"); }, [&] { order.emplace_back("reward"); });
    harness->RunFor(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"close", "reward"}));

    // The incident that asks for a new ad reloads the unit; the watcher lets the new one through.
    house->SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX, false);
    const int loads = LoadsOf(units.ADUNIT_INTERSTITIAL_MAX);
    counting->callbacksSet.onAdBlocked(
        AdBlockedIncident{AdQualityFormat::Interstitial, units.ADUNIT_INTERSTITIAL_MAX, true});
    harness->Step(6);
    EXPECT_EQ(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX), loads + 1);
    EXPECT_FALSE(house->IsInterstitialBlocked(units.ADUNIT_INTERSTITIAL_MAX));
    EXPECT_EQ(ShowInterstitial(), std::vector<bool>{true});
}

// A watcher that blocks every ad of a unit: each blocked load asks for a new ad at once, so the unit keeps
// loading, and nothing blocked is shown meanwhile.
TEST_F(AdQualityTest, EachBlockedLoadAsksForANewAd) {
    Start(true, Fast(), [this](HouseAdNetwork& network) {
        network.SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX, true);
        network.SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX_2, true);
    });
    const int loads = LoadsOf(units.ADUNIT_INTERSTITIAL_MAX);
    harness->Step(6);
    EXPECT_GT(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX), loads);
    EXPECT_EQ(ShowInterstitial(), std::vector<bool>{false});
    house->SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX, false);
    harness->Step(6);
    EXPECT_EQ(ShowInterstitial(), std::vector<bool>{true});
}

// The incidents as the watcher may send them, on the main thread or not: a banner's stops the watch,
// takes the banner down and loads a new one; a full-screen unit's reloads that slot; a foreign unit, an
// incident that asks for no new ad and one without data change nothing.
TEST_F(AdQualityTest, TheBlockedCallbackActsOnTheUnitItNames) {
    bannerScreens = [] { return true; };
    HouseAdSettings settings = Fast();
    settings.callbacksOnThread = true;
    Start(true, settings);
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    harness->Step(4);
    ASSERT_TRUE(adsManager->IsDisplaying_Banner());
    EXPECT_EQ(house->WatchedBannerPosition(units.ADUNIT_BANNER_MAX), "BottomCenter");
    const auto& blocked = counting->callbacksSet.onAdBlocked;
    ASSERT_TRUE(blocked);

    struct Case {
        AdQualityFormat format;
        std::string unit;
        bool newAd;
        std::string reloaded; // empty: nothing loads
    };
    const std::vector<Case> cases = {
        {AdQualityFormat::Interstitial, units.ADUNIT_INTERSTITIAL_MAX_2, true,
         units.ADUNIT_INTERSTITIAL_MAX_2},
        {AdQualityFormat::Rewarded, units.ADUNIT_REWARDED_MAX, true, units.ADUNIT_REWARDED_MAX},
        {AdQualityFormat::Interstitial, "0000000000000000", true, ""},
        {AdQualityFormat::Rewarded, units.ADUNIT_INTERSTITIAL_MAX, true, ""},
        {AdQualityFormat::Interstitial, units.ADUNIT_INTERSTITIAL_MAX, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::size_t before = house->Loads().size();
        std::thread([&] { blocked(AdBlockedIncident{c.format, c.unit, c.newAd}); }).join();
        harness->Step(8); // the reload and what follows it (a first slot's load reloads its second)
        if (c.reloaded.empty()) {
            EXPECT_EQ(house->Loads().size(), before);
        } else {
            ASSERT_GT(house->Loads().size(), before);
            EXPECT_EQ(house->Loads()[before].adUnit, c.reloaded);
        }
    }
    blocked(std::nullopt);
    harness->Step(2);

    // The banner's incident: the banner goes and a new one, watched again, takes its place.
    const int bannerLoads = LoadsOf(units.ADUNIT_BANNER_MAX);
    std::thread([&] {
        blocked(AdBlockedIncident{AdQualityFormat::Banner, units.ADUNIT_BANNER_MAX, true});
    }).join();
    harness->Step(3);
    EXPECT_EQ(LoadsOf(units.ADUNIT_BANNER_MAX), bannerLoads + 1);
    harness->Step(6);
    EXPECT_TRUE(adsManager->IsDisplaying_Banner());
    EXPECT_EQ(house->WatchedBannerPosition(units.ADUNIT_BANNER_MAX), "BottomCenter");
}

// A watcher that fails to start is only noted: the ads run as for anyone else.
TEST_F(AdQualityTest, AWatcherThatFailsToStartLeavesTheAdsRunning) {
    HouseAdSettings settings = Fast();
    settings.qualityInitError = "the keys were refused";
    Start(true, settings,
          [this](HouseAdNetwork& network) { network.SetUnitBlocked(units.ADUNIT_INTERSTITIAL_MAX, true); });
    EXPECT_TRUE(house->QualityAsked());
    EXPECT_FALSE(house->QualityStarted());
    EXPECT_EQ(ShowInterstitial(), std::vector<bool>{true});
}

// The header bidder: each interstitial slot's first load waits for one pre-bid on the interstitial slot,
// later loads go straight to the mediation SDK; every banner load makes a new pre-bid of the shape's size.
// The answer travels with the unit's load, a failure as well as a bid.
class PreBidTest : public AdQualityTest {
protected:
    void Check(bool tablet, double preBidEcpm) {
        HouseAdSettings settings = Fast();
        settings.tablet = tablet;
        settings.preBidEcpm = preBidEcpm;
        Start(false, settings);
        const std::string bannerSlot =
            tablet ? units.ADUNIT_BANNER_AMAZON_TABLET : units.ADUNIT_BANNER_AMAZON_MOBILE;
        const auto count = [&](const std::string& slot) {
            int n = 0;
            for (const HouseAdNetwork::PreBid& bid : house->PreBids()) n += bid.slotId == slot ? 1 : 0;
            return n;
        };
        EXPECT_EQ(count(units.ADUNIT_INTERSTITIAL_AMAZON), 2) << "one for each interstitial slot";
        ASSERT_EQ(count(bannerSlot), 1);
        for (const HouseAdNetwork::PreBid& bid : house->PreBids())
            if (bid.slotId == bannerSlot) {
                EXPECT_EQ(bid.width, tablet ? 728 : 320);
                EXPECT_EQ(bid.height, tablet ? 90 : 50);
            }
        for (const std::string& unit :
             {units.ADUNIT_INTERSTITIAL_MAX, units.ADUNIT_INTERSTITIAL_MAX_2, units.ADUNIT_BANNER_MAX}) {
            SCOPED_TRACE(unit);
            if (preBidEcpm > 0.0) {
                const auto* response = house->LocalExtra(unit, "amazon_ad_response");
                ASSERT_NE(response, nullptr);
                ASSERT_TRUE(std::holds_alternative<PreBidResponse>(*response));
                EXPECT_NEAR(std::get<PreBidResponse>(*response).price, preBidEcpm / 1000.0, 1e-12);
                EXPECT_EQ(house->LocalExtra(unit, "amazon_ad_error"), nullptr);
            } else {
                const auto* error = house->LocalExtra(unit, "amazon_ad_error");
                ASSERT_NE(error, nullptr);
                ASSERT_TRUE(std::holds_alternative<PreBidError>(*error));
                EXPECT_FALSE(std::get<PreBidError>(*error).message.empty());
            }
        }
        EXPECT_EQ(adsManager->InterstitialSlot(1).State(), AdState::Ready) << "the load follows any answer";
        EXPECT_EQ(adsManager->BannerSlot().State(), AdState::Ready);
        // More loads: the interstitials bid no more, the banner bids again.
        adsManager->InterstitialSlot(1).RequestAd(true);
        adsManager->BannerSlot().RequestAd(true);
        harness->Step(4);
        EXPECT_EQ(count(units.ADUNIT_INTERSTITIAL_AMAZON), 2);
        EXPECT_EQ(count(bannerSlot), 2);
        EXPECT_EQ(LoadsOf(units.ADUNIT_BANNER_MAX), 2);
    }
};

TEST_F(PreBidTest, APhoneBidsForTheSmallBanner) {
    Check(false, 4.5);
}

TEST_F(PreBidTest, ATabletBidsForTheWideBannerAndAFailedBidStillLoads) {
    Check(true, 0.0);
}

// A banner pre-bid that a newer banner load replaced is disposed of and never answers.
TEST_F(AdQualityTest, ABannerLoadDisposesOfTheOlderPreBid) {
    HouseAdSettings settings = Fast();
    settings.preBidLatency = 1.0;
    Start(false, settings);
    harness->RunFor(1.5);
    ASSERT_EQ(LoadsOf(units.ADUNIT_BANNER_MAX), 1);
    adsManager->BannerSlot().RequestAd(true);
    harness->Step(2);
    adsManager->BannerSlot().RequestAd(true);
    harness->RunFor(1.5);
    EXPECT_EQ(LoadsOf(units.ADUNIT_BANNER_MAX), 2) << "only the newest pre-bid leads to a banner";
}

} // namespace
} // namespace Torvane::Testing
