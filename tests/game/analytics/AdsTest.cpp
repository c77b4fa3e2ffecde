#include "ReportsFixture.h"

#include <cstdlib>

namespace Torvane::Testing {
namespace {

using Ads::AdSlotHandle;
using Ads::AdsManager;
using Ads::AdState;
using Consent::ConsentManager;
using Platform::Sdk::HouseAdNetwork;
using Platform::Sdk::HouseAdSettings;

// The ad manager on the house network, started by the consent flow (platform off) on the manual clock.
class AdsTest : public ReportsFixture {
protected:
    void StartAds(const HouseAdSettings& settings) {
        house = std::make_shared<HouseAdNetwork>(settings);
        StartReports();
        units = Ads::AdsSettings::Load();
        Session(false);
        ASSERT_TRUE(harness->RunUntil([&] { return adsManager->Initialized(); }, 100));
    }
    std::vector<std::string> LoadsOf(const std::string& unit) const {
        std::vector<std::string> floors;
        for (const HouseAdNetwork::Load& load : house->Loads())
            if (load.adUnit == unit) floors.push_back(load.floor);
        return floors;
    }
    static double FloorValue(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

    Ads::AdsSettings units;
};

TEST_F(AdsTest, TheChainStartsOnceWithTheRealConsentAndPreloadsInThreeFrames) {
    HouseAdSettings settings;
    settings.loadLatency = 5.0;
    house = std::make_shared<HouseAdNetwork>(settings);
    StartReports();
    units = Ads::AdsSettings::Load();
    Session(false);
    ConsentManager::ev_OnReady().Raise(); // a second ready event while the chain runs
    ASSERT_TRUE(harness->RunUntil([&] { return adsManager->Initialized(); }, 100));
    EXPECT_EQ(house->HeaderBiddingKey(), units.AMAZON_APPID);
    // No answer yet: no consent, do-not-sell, and the cookie consent written as 0.
    EXPECT_FALSE(house->Consent());
    EXPECT_TRUE(house->DoNotSell());
    EXPECT_EQ(house->IntegerPreference(std::string(AdsManager::K_CookieConsent)), 0);
    EXPECT_TRUE(house->Muted());

    harness->Step(4);
    ASSERT_EQ(house->Loads().size(), 3U) << "one chain, one preload";
    EXPECT_EQ(house->Loads()[0].adUnit, units.ADUNIT_INTERSTITIAL_MAX);
    EXPECT_EQ(house->Loads()[1].adUnit, units.ADUNIT_REWARDED_MAX);
    EXPECT_EQ(house->Loads()[2].adUnit, units.ADUNIT_BANNER_MAX);
    EXPECT_FALSE(house->Muted()) << "rewarded loads switch the sound on";
    EXPECT_EQ(house->ExtraParameter("disable_b2b_ad_unit_ids"),
              units.ADUNIT_INTERSTITIAL_MAX + "," + units.ADUNIT_INTERSTITIAL_MAX_2 + "," +
                  units.ADUNIT_REWARDED_MAX + "," + units.ADUNIT_REWARDED_MAX_2);

    // An accept reaches the SDKs at once, and so does a withdrawal.
    consentManager->ProcessUserResponse({Platform::Sdk::UserInteraction::AcceptAll});
    EXPECT_TRUE(house->Consent());
    EXPECT_FALSE(house->DoNotSell());
    EXPECT_EQ(house->IntegerPreference(std::string(AdsManager::K_CookieConsent)), 1);
    consentManager->ProcessUserResponse({Platform::Sdk::UserInteraction::DenyAll});
    EXPECT_FALSE(house->Consent());
    EXPECT_EQ(house->IntegerPreference(std::string(AdsManager::K_CookieConsent)), 0);
    ConsentManager::ev_OnReady().Raise();
    harness->Step(4);
    EXPECT_EQ(house->Loads().size(), 3U) << "a later ready event starts nothing";
}

// The slot machine on the house network: a load fills the first slot and loads the second behind it at
// the first slot's value times 1.3; a show ends in None and the next request loads again.
// The SDK may call back on its own thread: the slots change on the main thread all the same.
TEST_F(AdsTest, ALoadFillsAndTheSecondSlotFollowsWithAFloor) {
    for (const bool onThread : {false, true}) {
        SCOPED_TRACE(onThread);
        HouseAdSettings settings;
        settings.ecpm = 2.0;
        settings.loadLatency = 0.0;
        settings.callbacksOnThread = onThread;
        StartAds(settings);
        int rewardedLoaded = 0;
        auto listener = AdsManager::E_Rewarded_OnAdLoaded().Subscribe([&] { ++rewardedLoaded; });
        harness->Step(8);
        AdSlotHandle& first = adsManager->InterstitialSlot(1);
        AdSlotHandle& second = adsManager->InterstitialSlot(2);
        EXPECT_EQ(first.State(), AdState::Ready);
        EXPECT_FLOAT_EQ(first.AdValue(), 0.002F);
        EXPECT_FLOAT_EQ(first.CPMValue(), 2.0F);
        EXPECT_EQ(second.State(), AdState::Ready);
        const std::vector<std::string> floors = LoadsOf(units.ADUNIT_INTERSTITIAL_MAX_2);
        ASSERT_EQ(floors.size(), 1U);
        EXPECT_NEAR(FloorValue(floors[0]), 2.6, 1e-5);
        EXPECT_EQ(floors[0].size() - floors[0].find('.') - 1, 10U) << "ten decimals: " << floors[0];
        EXPECT_EQ(house->UnitParameter(units.ADUNIT_INTERSTITIAL_MAX_2, "disable_auto_retries"), "true");
        EXPECT_EQ(adsManager->RewardedSlot(1).State(), AdState::Ready);
        EXPECT_GE(rewardedLoaded, 3) << "each loaded full-screen ad can serve as a rewarded one";

        first.ShowAd();
        harness->Step(2);
        EXPECT_EQ(first.State(), AdState::None);
        EXPECT_FALSE(first.Active());
        EXPECT_EQ(first.AdValue(), 0.0F);
        adsManager->Request_Interstitial();
        EXPECT_EQ(first.State(), AdState::Loading);
        harness->Step(2);
        EXPECT_EQ(first.State(), AdState::Ready);
    }
}

// A first slot that keeps failing retries after 2, 4, 8, 16, 32 and 64 s, then every 64 s.
TEST_F(AdsTest, AFailingFirstSlotRetriesWithAGrowingCooldown) {
    HouseAdSettings settings;
    settings.fillRate = 0.0;
    settings.loadLatency = 0.0;
    StartAds(settings);
    int failed = 0;
    auto listener = AdsManager::E_Rewarded_OnAdLoadFailed().Subscribe([&] { ++failed; });
    harness->Step(4);
    AdSlotHandle& slot = adsManager->InterstitialSlot(1);
    ASSERT_EQ(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX).size(), 1U);
    // The time between one load and the next is the cool-down (plus the frames a failure takes to arrive).
    double last = harness->GetTime().GameTime();
    for (const double cooldown : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
        const std::size_t loads = LoadsOf(units.ADUNIT_INTERSTITIAL_MAX).size();
        ASSERT_TRUE(
            harness->RunUntil([&] { return LoadsOf(units.ADUNIT_INTERSTITIAL_MAX).size() > loads; }, 1000));
        const double now = harness->GetTime().GameTime();
        EXPECT_NEAR(now - last, cooldown, 0.45) << cooldown;
        last = now;
    }
    EXPECT_FLOAT_EQ(slot.RetryCooldown(), 64.0F) << "the cool-down stays at its maximum";
    EXPECT_GT(failed, 0);
    EXPECT_TRUE(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX_2).empty()) << "no first load, no second slot";
}

// Interstitial slot 2 without fill: three forced retries at 1.2, 1.1, 1.05 after the first at 1.3, then
// none; the next load of slot 1 asks at 1.05 and resets the count. Rewarded slot 2 retries on any failure.
TEST_F(AdsTest, SecondSlotsRetryABoundedNumberOfTimesWithFallingFloors) {
    HouseAdSettings settings;
    settings.ecpm = 2.0;
    settings.loadLatency = 0.0;
    house = std::make_shared<HouseAdNetwork>(settings);
    const Ads::AdsSettings configured = Ads::AdsSettings::Load();
    house->SetUnitFills(configured.ADUNIT_INTERSTITIAL_MAX_2, false);
    house->SetUnitFills(configured.ADUNIT_REWARDED_MAX_2, false);
    StartReports();
    units = configured;
    Session(false);
    ASSERT_TRUE(harness->RunUntil([&] { return adsManager->Initialized(); }, 100));
    harness->Step(20);
    for (const std::string& unit : {units.ADUNIT_INTERSTITIAL_MAX_2, units.ADUNIT_REWARDED_MAX_2}) {
        const std::vector<std::string> floors = LoadsOf(unit);
        ASSERT_EQ(floors.size(), 4U) << unit;
        const double expected[] = {2.6, 2.4, 2.2, 2.1};
        for (std::size_t index = 0; index < floors.size(); ++index)
            EXPECT_NEAR(FloorValue(floors[index]), expected[index], 1e-5) << unit << " " << index;
    }
    EXPECT_EQ(adsManager->InterstitialNoFillCount(), 3);

    // The next load of slot 1 asks slot 2 at the last multiplier, then the count starts again.
    AdSlotHandle& first = adsManager->InterstitialSlot(1);
    first.ShowAd();
    harness->Step(2);
    adsManager->Request_Interstitial();
    harness->Step(20);
    const std::vector<std::string> floors = LoadsOf(units.ADUNIT_INTERSTITIAL_MAX_2);
    ASSERT_EQ(floors.size(), 8U);
    const double again[] = {2.1, 2.4, 2.2, 2.1};
    for (std::size_t index = 0; index < 4; ++index)
        EXPECT_NEAR(FloorValue(floors[4 + index]), again[index], 1e-5) << "reset after the load: " << index;
    EXPECT_EQ(adsManager->InterstitialNoFillCount(), 3);
}

TEST_F(AdsTest, ALoadThatNeverAnswersBlocksUnforcedRequestsForNinetySeconds) {
    HouseAdSettings settings;
    settings.loadLatency = 10'000.0;
    StartAds(settings);
    harness->Step(4);
    AdSlotHandle& slot = adsManager->InterstitialSlot(1);
    ASSERT_EQ(slot.State(), AdState::Loading);
    harness->RunFor(10.0);
    slot.RequestAd(false);
    EXPECT_EQ(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX).size(), 1U) << "ignored under 90 s";
    slot.RequestAd(true);
    EXPECT_EQ(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX).size(), 2U) << "forced";
    harness->RunFor(100.0);
    slot.RequestAd(false);
    EXPECT_EQ(LoadsOf(units.ADUNIT_INTERSTITIAL_MAX).size(), 3U) << "replaced after 90 s";
    EXPECT_EQ(slot.State(), AdState::Loading);
}

} // namespace
} // namespace Torvane::Testing
