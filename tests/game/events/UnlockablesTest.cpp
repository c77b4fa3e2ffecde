#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "game/unlockables/HintsUnlockeable.h"
#include "game/unlockables/UnlockeablesController.h"

namespace {

using namespace Torvane;
using Testing::At;
using Unlockeables::UnlockeablesController;

class HintUnlocks : public Testing::EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        StartGame(Testing::SmallRaceSettings(), At(4, 9));
        Data::DataManager::playerProgress().GetLevelProgress(0)->IsLocked = false;
    }
    // One more win, then the update the game runs after it.
    static const Unlockeables::UnlockeableResult& Win() {
        ++Data::DataManager::playerProgress().GetLevelProgress(0)->GamesWon;
        UnlockeablesController& controller = UnlockeablesController::Default();
        controller.UpdateData();
        return controller.result();
    }
    static int NextLevel() { return Data::DataManager::unlockeablesData().NextHintUnlockLevel(); }
};

// Every fifth win opens one to five hints; the bar counts the wins in between.
TEST_F(HintUnlocks, EveryFifthWinOpensAGift) {
    const auto& first = Win();
    EXPECT_FALSE(first.hasReward());
    EXPECT_FLOAT_EQ(first.previousBarProgress(), 0.0F);
    EXPECT_FLOAT_EQ(first.currentBarProgress(), 0.2F);
    EXPECT_EQ(first.currentProgressAmount(), 1);
    EXPECT_EQ(first.maxProgressAmount(), 5);
    for (int i = 0; i < 3; ++i) Win();
    const auto& fifth = Win();
    ASSERT_TRUE(fifth.hasReward());
    EXPECT_GE(fifth.rewardAmount(), 1);
    EXPECT_LE(fifth.rewardAmount(), 5);
    EXPECT_EQ(Hints(), 5 + fifth.rewardAmount());
    EXPECT_FLOAT_EQ(fifth.previousBarProgress(), 0.8F);
    EXPECT_FLOAT_EQ(fifth.currentBarProgress(), 1.0F);
    EXPECT_EQ(fifth.rewardUnlockLevel(), 5);
    EXPECT_EQ(fifth.rewardIcon(), "ui/icons/hint");
    EXPECT_EQ(NextLevel(), 10);
    const auto& sixth = Win();
    EXPECT_FALSE(sixth.hasReward());
    EXPECT_FLOAT_EQ(sixth.currentBarProgress(), 0.2F);
    EXPECT_EQ(sixth.currentProgressAmount(), 1);
    EXPECT_EQ(sixth.rewardUnlockLevel(), 10);
}

// After a statistics reset the level is worked out again from the wins: the bar never counts below zero
// and the next gift comes five wins later, not fifteen.
TEST_F(HintUnlocks, AStatisticsResetStartsTheBarAgain) {
    Data::DataManager::playerProgress().GetLevelProgress(0)->GamesWon = 12;
    EXPECT_EQ(NextLevel(), 15);
    Data::DataManager::playerProgress().ResetStats();
    const auto& first = Win();
    EXPECT_EQ(first.currentProgressAmount(), 1);
    EXPECT_FLOAT_EQ(first.previousBarProgress(), 0.0F);
    EXPECT_FLOAT_EQ(first.currentBarProgress(), 0.2F);
    EXPECT_EQ(first.rewardUnlockLevel(), 5);
    for (int i = 0; i < 3; ++i) Win();
    EXPECT_TRUE(Win().hasReward());
}

// Wins past a stored level that was never claimed move the level on instead of leaving the bar stuck.
TEST_F(HintUnlocks, WinsPastAnUnclaimedLevelMoveItOn) {
    EXPECT_EQ(NextLevel(), 5);
    Data::DataManager::playerProgress().GetLevelProgress(0)->GamesWon = 7;
    const auto& eighth = Win();
    EXPECT_FALSE(eighth.hasReward());
    EXPECT_TRUE(eighth.HasMoreUnlockables());
    EXPECT_EQ(eighth.rewardUnlockLevel(), 10);
    EXPECT_EQ(eighth.currentProgressAmount(), 3);
    Win();
    EXPECT_TRUE(Win().hasReward());
}

// The weights favour one hint over five.
TEST(HintWeights, FavourOneHint) {
    using Unlockeables::HintsUnlockeable;
    std::array<int, 5> counts{};
    Utility::Randomness::RandomUtil::Engine rng(42);
    for (int i = 0; i < 4000; ++i)
        ++counts[static_cast<std::size_t>(
            Utility::Randomness::RandomUtil::ChooseWeightedIndex(HintsUnlockeable::CLAIM_WEIGHTS, rng))];
    EXPECT_GT(counts[0], counts[1]);
    EXPECT_GT(counts[1], counts[4] * 3);
    EXPECT_NEAR(counts[0] / 4000.0, 0.4, 0.03);
}

} // namespace
