#include <gtest/gtest.h>

#include <chrono>

#include "EventsFixture.h"
#include "game/rewards/RewardedAds.h"

namespace {

using namespace Torvane;
using Data::GameItemType;
using Rewards::RewardedAds;
using Rewards::RewardsManager;
using Testing::At;

class RewardOffer : public Testing::EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        StartGame(Testing::SmallRaceSettings(), At(4, 9), 1);
    }
    static RewardsManager& Offer() { return *RewardsManager::Instance(); }
    void AdReady(bool ready) {
        RewardedAds::Install({[ready] { return ready; },
                              [](const RewardedAds::Action& close, const RewardedAds::Action& reward) {
                                  close();
                                  reward();
                              }});
    }
};

// Until the ad manager installs its answers no rewarded ad is ready, and a show closes without a reward.
TEST_F(RewardOffer, WithoutTheAdManagerNoAdIsReady) {
    EXPECT_FALSE(RewardedAds::IsReady_Rewarded());
    int closed = 0;
    int rewarded = 0;
    RewardedAds::Show_Rewarded([&] { ++closed; }, [&] { ++rewarded; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
    EXPECT_EQ(Offer().currentRewardedItem, GameItemType::NONE);
}

// The first ask only creates the record; a decline blocks the offer for a day by UTC, a collect pays two
// hints and allows the next offer at once.
TEST_F(RewardOffer, CoolDownAndAnswers) {
    AdReady(true);
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
    EXPECT_TRUE(Data::DataManager::rewardsData().GetRewardItem(GameItemType::HINT).IsValid());
    ASSERT_TRUE(Offer().CanGetReward(GameItemType::HINT));
    EXPECT_EQ(Offer().GetRewardQuantity(), 2);

    Offer().DeclineReward();
    EXPECT_EQ(Offer().currentRewardedItem, GameItemType::NONE);
    LookAt(At(5, 8, 59));
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
    LookAt(At(5, 9, 1));
    ASSERT_TRUE(Offer().CanGetReward(GameItemType::HINT));

    Offer().CollectReward();
    EXPECT_EQ(Hints(), 5 + 2);
    EXPECT_EQ(Offer().currentRewardedItem, GameItemType::NONE);
    Offer().CollectReward();
    Offer().DeclineReward();
    EXPECT_EQ(Hints(), 5 + 2);
    EXPECT_TRUE(Offer().CanGetReward(GameItemType::HINT));

    // No ready ad: not available, and the pending item stays as it was.
    AdReady(false);
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
    EXPECT_EQ(Offer().currentRewardedItem, GameItemType::HINT);
}

// Before the first game has been started the offer never shows.
TEST_F(RewardOffer, NeedsAStartedGame) {
    AdReady(true);
    Data::DataManager::userData().Stats().initialGamesPlayed = 0;
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
    EXPECT_FALSE(Offer().CanGetReward(GameItemType::HINT));
}

} // namespace
