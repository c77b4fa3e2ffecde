/*
 * Checks how A/B test groups are drawn, stored, reported and read from the shipped settings. The
 * draw itself is tried without a scene, with a seeded generator and counted shares. The scene
 * tests prepare save files or server replies, build the online services with Start, and then read
 * the stored groups, the completed ids, the log and the server's counts. A second Start or a
 * Resume works on what the step before it stored, so the order of the steps matters.
 */
#include "OnlineFixture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "game/data/preferences/GamePreferences.h"
#include "platform/core/Log.h"

namespace {

using namespace Torvane;
using API::ABGroupingMode;
using API::ABGroupUtility;
using API::ABGroupWeight;
using API::ABTestSettings;
using Data::ABGroup;
using Data::ABTest;
using Data::ABTestId;
using Testing::EndpointBehaviour;

// Each case draws from the same seed, so a failure can be repeated. A weight counts relative to
// the sum of the weights within the limit: 3 of 3 + 1 gives B a share of 0.75, while a C of weight
// 5 beyond limit B drops out of the sum and leaves A with 1 of 1.
TEST(ABGroupUtility, TheWeightedDrawKeepsToTheLimit) {
    struct Case {
        const char* name;
        ABGroup limit;
        std::vector<ABGroupWeight> weights;
        // Expected share of each group over the draws (all others never drawn).
        std::map<ABGroup, double> shares;
    };
    const Case cases[] = {
        {"weights 1:3",
         ABGroup::B,
         {{3.0F, ABGroup::B}, {1.0F, ABGroup::A}},
         {{ABGroup::A, 0.25}, {ABGroup::B, 0.75}}},
        {"limit below a weighted group",
         ABGroup::A,
         {{1.0F, ABGroup::A}, {3.0F, ABGroup::B}},
         {{ABGroup::A, 1.0}}},
        {"groups beyond the limit are never drawn",
         ABGroup::B,
         {{5.0F, ABGroup::C}, {1.0F, ABGroup::A}},
         {{ABGroup::A, 1.0}}},
        {"all zero: the last group in range",
         ABGroup::C,
         {{0.0F, ABGroup::B}, {0.0F, ABGroup::A}},
         {{ABGroup::A, 1.0}}},
        {"all zero, last one beyond the limit",
         ABGroup::B,
         {{0.0F, ABGroup::A}, {0.0F, ABGroup::C}},
         {{ABGroup::A, 1.0}}},
        {"nothing in range: uniform up to the limit", ABGroup::A, {{2.0F, ABGroup::D}}, {{ABGroup::A, 1.0}}},
        {"no weights: uniform",
         ABGroup::C,
         {},
         {{ABGroup::A, 1.0 / 3}, {ABGroup::B, 1.0 / 3}, {ABGroup::C, 1.0 / 3}}},
    };
    constexpr int DRAWS = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Random random(1234);
        // The draw sorts the array it is given and the cases are const, so each case works on a
        // copy, whose order is checked afterwards.
        std::vector<ABGroupWeight> weights = c.weights;
        std::map<ABGroup, int> counts;
        for (int i = 0; i < DRAWS; ++i) ++counts[ABGroupUtility::GetRandomGroup(c.limit, weights, random)];
        for (const auto& [group, count] : counts) {
            EXPECT_TRUE(ABGroupUtility::GroupInRange(group, c.limit)) << static_cast<int>(group);
            // Being in range is not enough: with all weights zero and limit C, a drawn B would be
            // in range but has no expected share, so it must fail here.
            ASSERT_TRUE(c.shares.contains(group)) << static_cast<int>(group);
        }
        // The index operator adds a count of 0 for an expected group that was never drawn, so it
        // fails as a share of 0. For a share of a third over 4000 draws, 0.03 is about four
        // standard deviations.
        for (const auto& [group, share] : c.shares)
            EXPECT_NEAR(static_cast<double>(counts[group]) / DRAWS, share, 0.03) << static_cast<int>(group);
        // The settings' own array ends up sorted by weight.
        EXPECT_TRUE(std::is_sorted(
            weights.begin(), weights.end(),
            [](const ABGroupWeight& a, const ABGroupWeight& b) { return a.weight < b.weight; }));
    }
    EXPECT_EQ(ABGroupUtility::ParseGroup("C"), ABGroup::C);
    EXPECT_EQ(ABGroupUtility::ParseGroup("NONE"), ABGroup::NONE);
    EXPECT_EQ(ABGroupUtility::ParseGroup("Z"), std::nullopt);
}

class ABTestsTest : public Testing::OnlineFixture {
protected:
    // A desktop record with limit C, the base of the rows below. The limit decides some of them:
    // mode C is just in range, mode E lies beyond it and gives NONE.
    static ABTestSettings Record(ABTestId id, ABGroupingMode mode) {
        ABTestSettings record;
        record.include_Desktop = true;
        record.TargetTest = id;
        record.GroupingMode = mode;
        record.GroupLimit = ABGroup::C;
        return record;
    }
};

// One start over a table of tests: each row's settings and stored record, and what the start stores.
TEST_F(ABTestsTest, AssignmentFollowsModesUsersAndStoredGroups) {
    struct Row {
        ABTestSettings record;
        std::optional<ABTest> stored;
        ABGroup group;  // stored after the start; NONE with `absent` means no record at all
        bool sent;      // SentToServer after the start
        bool completed; // settled in this run
        bool absent = false;
    };
    auto weighted = Record(ABTestId::Puzzles_DifficultyLevels, ABGroupingMode::Random);
    weighted.GroupWeights = {{1.0F, ABGroup::B}};
    // D lies beyond the record's limit C and is still expected: an override is not held to the
    // limit.
    auto overrideNew = Record(ABTestId::DIFFICULTIES_AVAILABLE, ABGroupingMode::Override);
    overrideNew.OverrideGroup = ABGroup::D;
    auto overrideSent = Record(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES, ABGroupingMode::Override);
    overrideSent.OverrideGroup = ABGroup::B;
    // The run has a stored user, so this test gives group A instead of its mode's B and is settled
    // without a report.
    auto newUsersOnly = Record(ABTestId::BACKGROUND_MUSIC, ABGroupingMode::B);
    newUsersOnly.newUsersOnly = true;
    auto finished = Record(ABTestId::DESELECT_SELECTED_PIECE, ABGroupingMode::B);
    finished.IsFinished = true;
    auto otherBuilds = Record(ABTestId::EXPLODING_PIECES, ABGroupingMode::B);
    otherBuilds.include_Desktop = false;
    otherBuilds.include_Android = true;
    const auto sentAs = [](ABTestId id, ABGroup group) {
        ABTest test{id, group};
        test.SentToServer = true;
        return test;
    };
    // Two rows show how a reported group from the save file is treated: D is kept and settled
    // although it lies beyond limit C, while NONE counts as undecided, is replaced by the mode's B
    // and loses its sent mark.
    const std::vector<Row> rows = {
        {weighted, std::nullopt, ABGroup::B, false, false},
        {overrideNew, std::nullopt, ABGroup::D, false, false},
        {Record(ABTestId::OPPONENT_PIECES_MOVES, ABGroupingMode::C), std::nullopt, ABGroup::C, false, false},
        {Record(ABTestId::UPDATE_HINT_ARROW, ABGroupingMode::E), std::nullopt, ABGroup::NONE, false, false},
        {overrideSent, sentAs(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES, ABGroup::C), ABGroup::B, true, false},
        {newUsersOnly, std::nullopt, ABGroup::A, false, true},
        {Record(ABTestId::ELO_RATINGS, ABGroupingMode::Random), sentAs(ABTestId::ELO_RATINGS, ABGroup::D),
         ABGroup::D, true, true},
        {finished, std::nullopt, ABGroup::B, false, false},
        {Record(ABTestId::EXPLAIN_STALEMATES, ABGroupingMode::B),
         sentAs(ABTestId::EXPLAIN_STALEMATES, ABGroup::NONE), ABGroup::B, false, false},
        {otherBuilds, std::nullopt, ABGroup::NONE, false, false, true},
    };
    // With no server address nothing can be reported, so a true SentToServer after the start can
    // only come from the save file.
    API::OnlineServicesOptions options = Options(false);
    options.abTests.m_ABSettings.clear();
    std::string stored = R"({"m_abTests":[)";
    for (const Row& row : rows) {
        options.abTests.m_ABSettings.push_back(row.record);
        if (!row.stored) continue;
        // The text ends with } only once a record has been written, so the first record gets no
        // comma and each later one does.
        if (stored.back() == '}') stored += ",";
        stored += Platform::Json::WriteText(*row.stored);
    }
    WriteSave("abData", stored + "]}");
    StoreUser("u7", "aa-tk-77"); // an existing user: tests for new users only do not apply
    Data::GamePreferences::SetHighlightSelfCapturablePieces(false);
    Data::GamePreferences::SetHighlightOpponentCapturablePieces(false);
    Platform::LogCapture log;
    Start(options);

    const auto& completed = services.abTests->CompletedIds();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.record.TargetTest));
        ASSERT_EQ(Groups().HasABTest(row.record.TargetTest), !row.absent);
        if (row.absent) continue;
        const ABTest test = Groups().GetABTest(row.record.TargetTest);
        EXPECT_EQ(test.Group, row.group);
        EXPECT_EQ(test.SentToServer, row.sent);
        EXPECT_EQ(std::find(completed.begin(), completed.end(), row.record.TargetTest) != completed.end(),
                  row.completed);
    }
    // The override's group sets the highlight preferences; the draws are stored in the file.
    EXPECT_TRUE(Data::GamePreferences::HighlightSelfCapturablePieces());
    EXPECT_TRUE(Data::GamePreferences::HighlightOpponentCapturablePieces());
    EXPECT_NE(ReadSave("abData").find(R"({"TestId":53,"Group":2,"SentToServer":false})"), std::string::npos);
    EXPECT_EQ(log.Count("AB TEST: UPDATE_HINT_ARROW"), 1);
    EXPECT_FALSE(log.Contains("UUID: u7"));

    // A second start draws nothing again, the NONE of mode E included, and settles the finished test.
    log.Clear();
    // Start takes its options by value and moves only from its own copy, so the same table can be
    // used again. The groups now come from what the first start saved.
    Start(options);
    EXPECT_EQ(log.Count("AB TEST:"), 0);
    EXPECT_EQ(Groups().GetABTest(ABTestId::UPDATE_HINT_ARROW).Group, ABGroup::NONE);
    const auto& again = services.abTests->CompletedIds();
    EXPECT_NE(std::find(again.begin(), again.end(), ABTestId::DESELECT_SELECTED_PIECE), again.end());
}

// Both reports get an unusable reply first, then a good one. The bad reply has to leave the drawn
// group in place and clear the in-flight mark, so that a later session can send the report again.
TEST_F(ABTestsTest, TheServerKeepsTheLastWordAndABadReplyIsSentAgain) {
    API::OnlineServicesOptions options = Options();
    auto highlight = Record(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES, ABGroupingMode::B);
    auto music = Record(ABTestId::BACKGROUND_MUSIC, ABGroupingMode::B);
    options.abTests.m_ABSettings = {highlight, music};
    server.OverrideGroup(55, "C");
    server.Set("ab_test", EndpointBehaviour::WrongTypes);
    Start(options);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("ab_test"), 2U);
    EXPECT_FALSE(Groups().GetABTest(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES).SentToServer);
    EXPECT_FALSE(services.abTests->ReportInFlight(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES));
    EXPECT_EQ(Groups().GetABTest(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES).Group, ABGroup::B);

    server.Set("ab_test", EndpointBehaviour::Normal);
    // More than twenty minutes away opens a new session, and that session repeats both unconfirmed
    // reports: 2 + 2 = 4.
    Resume(std::chrono::minutes(21));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("ab_test"), 4U);
    const ABTest kept = Groups().GetABTest(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES);
    EXPECT_EQ(kept.Group, ABGroup::C);
    EXPECT_TRUE(kept.SentToServer);
    // The preferences keep the values of the drawn group.
    EXPECT_TRUE(Data::GamePreferences::HighlightSelfCapturablePieces());
    EXPECT_TRUE(Data::GamePreferences::HighlightOpponentCapturablePieces());

    // Everything reported: later sessions send no report.
    Resume(std::chrono::minutes(21));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.Count("ab_test"), 4U);
    // One session at the start and one for each of the two resumes, so the unchanged report count
    // is not due to a session that never opened.
    EXPECT_EQ(server.Count("user_session"), 3U);
}

TEST_F(ABTestsTest, TheShippedAssetGivesTheDesktopItsFullerFeatures) {
    const API::ABTestSettingsConfig config = API::ABTestSettingsConfig::Load();
    ASSERT_EQ(config.m_ABSettings.size(), 11U);
    for (const ABTestSettings& record : config.m_ABSettings) {
        SCOPED_TRACE(static_cast<int>(record.TargetTest));
        EXPECT_TRUE(ABGroupUtility::IsKnownTest(static_cast<int>(record.TargetTest)));
        EXPECT_FALSE(record.note.empty());
        if (!record.IsPlatformSupported(API::BuildPlatform::Desktop)) continue;
        Platform::Random random(1);
        // A draw can sort the weights of its record, so it runs on a copy and the loaded settings
        // stay as they are.
        ABTestSettings copy = record;
        const ABGroup group = copy.GetTest(random).Group;
        EXPECT_EQ(group, record.TargetTest == ABTestId::DIFFICULTIES_AVAILABLE ? ABGroup::D : ABGroup::B);
    }
    EXPECT_FALSE(config.GetSettings(ABTestId::APPHARBR).IsPlatformSupported(API::BuildPlatform::Desktop));
}

} // namespace
