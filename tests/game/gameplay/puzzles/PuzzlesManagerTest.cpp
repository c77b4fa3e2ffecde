// The puzzles manager over small collections of its own: which rows load, the selection and its resume, the
// difficulty under the A/B test, and the per-puzzle progress found by id.
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/data/SaveFixture.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/puzzles/PuzzleButton.h"
#include "game/gameplay/puzzles/PuzzleDataProvider.h"
#include "game/gameplay/puzzles/PuzzleLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Json.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Torvane::Gameplay::Puzzles;
using Torvane::Data::ABGroup;
using Torvane::Data::ABTestId;
using Torvane::Data::DataManager;
using Torvane::Platform::LogCapture;
using Torvane::Platform::LogLevel;

namespace {

// A mate in one after the opponent's move: Black plays h7h6, White mates with Qd1-d8.
constexpr const char* MATE_IN_ONE =
    R"({"Id": "one", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1", "moves": ["h7h6", "d1d8"], "type": 1,
        "popularity": 80, "rating": 900, "perspective": 1})";
// A mate in three of six moves, opponent first.
constexpr const char* MATE_IN_THREE =
    R"({"Id": "three", "FEN": "6k1/5ppp/8/8/8/8/5PPP/R2R2K1 b - - 0 1",
        "moves": ["h7h6", "d1d8", "g8h7", "d8h8", "h7h8", "a1a8"], "type": 4, "perspective": 1})";

// The rows are joined as plain text and not checked, so a test can put in broken puzzles on
// purpose. No rows give a valid file with an empty list, which is not the same as a missing file.
std::string Collection(const std::vector<std::string>& rows) {
    std::string text = R"({"puzzles": [)";
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "," : "") + rows[i];
    return text + "]}";
}

// Fills the configuration by field name through JSON: the key m_puzzles_easy with the asset easy
// becomes {"m_puzzles_easy":"easy"}. A key left out stays unset, which is how a test describes a
// collection without a file. The names go in without escaping, so they must not contain quotes.
PuzzlesConfiguration ConfigurationNaming(const std::map<std::string, std::string>& files) {
    PuzzlesConfiguration configuration;
    std::string text = "{";
    for (const auto& [key, asset] : files)
        text += fmt::format("{}\"{}\":\"{}\"", text.size() > 1 ? "," : "", key, asset);
    EXPECT_TRUE(Torvane::Platform::Json::OverlayText(text + "}", configuration, "test configuration"));
    return configuration;
}

// Gives each test a data manager and a way to wake a puzzles manager over files held in memory.
// Messages sent as non-fatal reports are collected in reports; log lines are caught by a
// LogCapture, which a test has to create before it wakes the manager.
class PuzzlesManagerTest : public Torvane::Testing::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // Comes before any puzzles manager, because waking one reads the stored selection and the
        // A/B group from here.
        harness.ActiveScene().CreateObject("data").AddComponent<DataManager>();
    }

    // Wakes a manager over these files (asset name -> text); the configuration names the four collections
    // "easy", "intermediate", "hard" and "mixed" unless given.
    PuzzlesManager& Start(std::map<std::string, std::string> files,
                          std::optional<PuzzlesConfiguration> configuration = std::nullopt) {
        PuzzlesManager::Services services;
        services.configuration = configuration
                                     ? std::move(configuration)
                                     : ConfigurationNaming({{"m_puzzles_easy", "easy"},
                                                            {"m_puzzles_intermediate", "intermediate"},
                                                            {"m_puzzles_hard", "hard"},
                                                            {"m_puzzles_mixed", "mixed"}});
        services.reportNonFatal = [this](const std::string& message) { reports.push_back(message); };
        // The loader takes the map with it, so it still works after Start has returned. A name
        // that is not in the map gives an error, and the collection that asked for it stays null.
        services.loadText =
            [files = std::move(files)](std::string_view asset) -> Torvane::Platform::Result<std::string> {
            const auto found = files.find(std::string(asset));
            if (found == files.end()) return Torvane::Platform::Error{"no such asset"};
            return found->second;
        };
        return harness.ActiveScene().CreateObject("puzzles").AddComponent<PuzzlesManager>(
            std::move(services));
    }

    std::vector<std::string> reports;
};

// A null collection and an empty one both give an empty list, so where the difference matters a
// test must check the pointer itself, as the one below does for the mixed collection.
std::vector<std::string> Ids(const GamePuzzleCollection* collection) {
    std::vector<std::string> ids;
    if (collection)
        for (const GamePuzzle& puzzle : collection->puzzles) ids.push_back(puzzle.Id);
    return ids;
}

} // namespace

TEST_F(PuzzlesManagerTest, RowsThatCannotBePlayedAreLeftOutWithOneLineEach) {
    LogCapture log;
    // The bad rows of the easy file are, in order: a FEN of three ranks, a move that cannot be
    // read, a king going two squares from g1 to g3, no type, a type of 3, and an id already used.
    // That last row has another opening move than the first "one", so it is the id alone that
    // makes it a duplicate.
    const PuzzlesManager& manager = Start({
        {"easy", Collection({
                     MATE_IN_ONE,
                     R"({"Id": "bad-fen", "FEN": "8/8/8 w - - 0 1", "moves": ["a1a2", "a2a3"], "type": 1})",
                     R"({"Id": "unreadable", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                         "moves": ["h7h6", "queen to d8"], "type": 1})",
                     R"({"Id": "illegal", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                         "moves": ["h7h6", "g1g3"], "type": 1})",
                     R"({"Id": "no-type", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                         "moves": ["h7h6", "d1d8"]})",
                     R"({"Id": "odd-type", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                         "moves": ["h7h6", "d1d8"], "type": 3})",
                     R"({"Id": "one", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                         "moves": ["g7g6", "d1d8"], "type": 1})",
                 })},
        // An id of another collection repeated: the later one goes.
        {"hard", Collection({MATE_IN_THREE, MATE_IN_ONE})},
        // A collection whose puzzles lack "type" holds none the game could start.
        {"mixed", Collection({R"({"Id": "m1", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                                  "moves": ["h7h6", "d1d8"]})"})},
        {"intermediate", "not json"},
    });

    EXPECT_EQ(Ids(manager.puzzleCollection_easy()), std::vector<std::string>{"one"});
    EXPECT_EQ(Ids(manager.puzzleCollection_hard()), std::vector<std::string>{"three"});
    const GamePuzzleCollection* mixed = manager.puzzleCollection_mixed();
    // A file that was read but had no usable row gives an empty collection, while one that is not
    // JSON gives none at all, so code using a collection can meet either.
    ASSERT_NE(mixed, nullptr);
    EXPECT_TRUE(mixed->puzzles.empty());
    EXPECT_EQ(manager.puzzleCollection_intermediate(), nullptr);
    for (const char* id : {"bad-fen", "unreadable", "illegal", "no-type", "odd-type", "m1"})
        EXPECT_EQ(log.Count(fmt::format("puzzle '{}' left out", id), LogLevel::Warning), 1) << id;
    EXPECT_EQ(log.Count("puzzle 'one' left out", LogLevel::Warning), 2); // in easy and in hard
    // Six ids once each and "one" twice make 8, so no other row was left out and none was reported
    // twice.
    EXPECT_EQ(log.Count("left out", LogLevel::Warning), 8);
}

TEST_F(PuzzlesManagerTest, MissingConfigurationOrFilesLeaveCollectionsUnread) {
    {
        // The block ends this capture before the second part, so that the later log checks see
        // just the lines of the second manager.
        LogCapture log;
        PuzzlesManager::Services services;
        services.reportNonFatal = [this](const std::string& message) { reports.push_back(message); };
        const PuzzlesManager& manager =
            harness.ActiveScene().CreateObject("puzzles").AddComponent<PuzzlesManager>(std::move(services));
        EXPECT_TRUE(log.Contains("[PuzzlesManager] No Puzzles Configuration found.", LogLevel::Error));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("No Puzzles Configuration found."), std::string::npos);
        EXPECT_EQ(manager.puzzleCollection_easy(), nullptr);
        EXPECT_EQ(manager.GetCurrentCollection(), nullptr);
        manager.GetGameObject().Destroy();
    }
    harness.Step();
    LogCapture log;
    // There are two ways to have no file here: m_puzzles_hard names an asset that the loader does
    // not have, and the keys for intermediate and mixed are not set. Both give the same warning,
    // and neither keeps the easy collection from loading.
    const PuzzlesManager& manager =
        Start({{"easy", Collection({MATE_IN_ONE})}},
              ConfigurationNaming({{"m_puzzles_easy", "easy"}, {"m_puzzles_hard", "hard"}}));
    EXPECT_NE(manager.puzzleCollection_easy(), nullptr);
    for (const char* name : {"puzzles_intermediate", "puzzles_hard", "puzzles_mixed"})
        EXPECT_TRUE(log.Contains(fmt::format("[PuzzlesManager] No puzzle JSON file for '{}'", name),
                                 LogLevel::Warning));
    EXPECT_EQ(manager.puzzleCollection_hard(), nullptr);
}

TEST_F(PuzzlesManagerTest, SelectingAPuzzleKeepsItsLineAndStoresTheChoice) {
    PuzzlesManager& manager =
        Start({{"easy", Collection({MATE_IN_ONE})}, {"hard", Collection({MATE_IN_THREE})}});
    const GamePuzzleCollection* hard = manager.puzzleCollection_hard();
    ASSERT_NE(hard, nullptr);
    const GamePuzzle three = hard->FindPuzzle("three");
    manager.SelectPuzzle(three, 7);

    EXPECT_EQ(manager.selectedPuzzle().Id, "three");
    EXPECT_EQ(manager.selectedLevelNumber(), 7);
    ASSERT_TRUE(manager.HasPlayableSelection());
    // Black (the opponent, to move in the FEN) first, then the player's White, alternately.
    std::vector<int> colours;
    for (const PuzzleMove& move : manager.selectedPuzzleMoves()) colours.push_back(move.playerColor);
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // The index is checked at both ends: the six moves have places 0 to 5, so 6 and -1 give no
    // move.
    EXPECT_EQ(manager.GetSelectedPuzzleMove(5)->move, manager.selectedPuzzleMoves().back().move);
    EXPECT_FALSE(manager.GetSelectedPuzzleMove(6));
    EXPECT_FALSE(manager.GetSelectedPuzzleMove(-1));

    EXPECT_EQ(DataManager::puzzlesData().selectedPuzzleID, "three");
    EXPECT_EQ(DataManager::puzzlesData().selectedLevelNumber, 7);
    EXPECT_NE(ReadSave("PuzzleData").find("\"three\""), std::string::npos);

    // An invalid puzzle keeps the previous line.
    manager.SelectPuzzle(GamePuzzle{}, 1);
    // The old line stays although the selected puzzle is now invalid, so a filled move list is no
    // proof of a playable selection; HasPlayableSelection has to be asked.
    EXPECT_EQ(manager.selectedPuzzleMoves().size(), 6u);
    EXPECT_FALSE(manager.HasPlayableSelection());
}

TEST_F(PuzzlesManagerTest, ResumeFindsTheStoredPuzzleOrDropsTheSelection) {
    struct Case {
        const char* name;
        ::Torvane::Data::PuzzleDifficulty difficulty;
        ABGroup group;
        bool found;
    };
    // "three" is in the hard collection alone. Group B makes the manager read the mixed one even
    // though Hard is stored, so its row ends in the same way as a changed difficulty.
    const Case cases[] = {
        {"the stored difficulty holds it", ::Torvane::Data::PuzzleDifficulty::Hard, ABGroup::A, true},
        {"the difficulty changed", ::Torvane::Data::PuzzleDifficulty::Easy, ABGroup::A, false},
        {"group B reads the mixed collection", ::Torvane::Data::PuzzleDifficulty::Hard, ABGroup::B, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::abTestData().ResetData();
        DataManager::abTestData().SetABTest({ABTestId::Puzzles_DifficultyLevels, c.group});
        auto& data = DataManager::puzzlesData();
        data.selectedPuzzleID = "three";
        data.selectedLevelNumber = 12;
        data.selectedDifficulty = c.difficulty;
        // A place in the middle of the six-move line. When the puzzle is found it must stay 3, or
        // the resumed game would lose its place; when it is not found, it goes to -1 together with
        // the id.
        data.selectedPuzzleMoveIndex = 3;
        LogCapture log;
        PuzzlesManager& manager = Start({{"easy", Collection({MATE_IN_ONE})},
                                         {"hard", Collection({MATE_IN_THREE})},
                                         {"mixed", Collection({})}});
        EXPECT_EQ(manager.HasPlayableSelection(), c.found);
        if (c.found) {
            EXPECT_EQ(manager.selectedPuzzle().Id, "three");
            EXPECT_EQ(manager.selectedLevelNumber(), 12);
            EXPECT_EQ(manager.selectedPuzzleMoves().size(), 6u);
            EXPECT_EQ(data.selectedPuzzleMoveIndex, 3);
        } else {
            // A resumed game would wait for a line it cannot read: the player picks a puzzle again.
            EXPECT_TRUE(manager.selectedPuzzleMoves().empty());
            EXPECT_EQ(data.selectedPuzzleID, "");
            EXPECT_EQ(data.selectedPuzzleMoveIndex, -1);
            EXPECT_TRUE(log.Contains("selection is dropped", LogLevel::Warning));
            // The dropped selection must reach the save as well, otherwise the next start would
            // read the old id and index again.
            EXPECT_NE(ReadSave("PuzzleData").find("\"selectedPuzzleMoveIndex\":-1"), std::string::npos);
        }
        manager.GetGameObject().Destroy();
        harness.Step();
    }
}

TEST_F(PuzzlesManagerTest, DifficultyFollowsTheABTestAndNamesItsCollection) {
    PuzzlesManager& manager = Start({{"easy", Collection({MATE_IN_ONE})},
                                     {"hard", Collection({MATE_IN_THREE})},
                                     {"mixed", Collection({})},
                                     {"intermediate", Collection({})}});
    // The setter is static and needs no manager: the value goes into the puzzles data, where a
    // manager that is already awake finds it for GetCurrentCollection.
    PuzzlesManager::setSelectedDifficulty(::Torvane::Data::PuzzleDifficulty::Hard);
    EXPECT_EQ(PuzzlesManager::selectedDifficulty(), ::Torvane::Data::PuzzleDifficulty::Hard);
    EXPECT_EQ(manager.GetCurrentCollection(), manager.puzzleCollection_hard());
    EXPECT_FALSE(DataManager::FileExists("PuzzleData")) << "writing the difficulty does not save";

    DataManager::abTestData().SetABTest({ABTestId::Puzzles_DifficultyLevels, ABGroup::B});
    // The group changes the answer at once for a manager that is already awake. It just covers the
    // stored value: Hard is still in the data afterwards.
    EXPECT_EQ(PuzzlesManager::selectedDifficulty(), ::Torvane::Data::PuzzleDifficulty::Mixed);
    EXPECT_EQ(manager.GetCurrentCollection(), manager.puzzleCollection_mixed());
    EXPECT_EQ(DataManager::puzzlesData().selectedDifficulty, ::Torvane::Data::PuzzleDifficulty::Hard);

    // Easy and Mixed share 2, while Intermediate and Hard have 3 and 4. The value 9 names none of
    // these difficulties and falls back to what Easy gives, here for the index and below for the
    // collection.
    const std::pair<::Torvane::Data::PuzzleDifficulty, int> indices[] = {
        {::Torvane::Data::PuzzleDifficulty::Easy, 2},
        {::Torvane::Data::PuzzleDifficulty::Intermediate, 3},
        {::Torvane::Data::PuzzleDifficulty::Hard, 4},
        {::Torvane::Data::PuzzleDifficulty::Mixed, 2},
        {static_cast<::Torvane::Data::PuzzleDifficulty>(9), 2}};
    for (const auto& [difficulty, index] : indices)
        EXPECT_EQ(PuzzlesManager::GetPuzzleDifficulyIndex(difficulty), index) << static_cast<int>(difficulty);
    EXPECT_EQ(manager.GetCollection(static_cast<::Torvane::Data::PuzzleDifficulty>(9)),
              manager.puzzleCollection_easy());
}

TEST_F(PuzzlesManagerTest, ProgressIsFoundByPuzzleIdWhateverItsPosition) {
    auto& progress = DataManager::playerProgress();
    // Entries of two collections, in the order the player met them.
    progress.SetPuzzleProgress("hard-1", PuzzleState::Completed, ::Torvane::Data::PuzzleDifficulty::Hard);
    progress.SetPuzzleProgress("easy-1", PuzzleState::Unlocked, ::Torvane::Data::PuzzleDifficulty::Easy);

    // The first easy puzzle sits at position 0 of its collection, where the list holds a hard puzzle.
    auto* easy = progress.GetPuzzleProgress(0, "easy-1", ::Torvane::Data::PuzzleDifficulty::Easy);
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(easy->puzzleID, "easy-1");
    EXPECT_EQ(easy->state, PuzzleState::Unlocked);
    // A puzzle not met yet gets a locked entry of its own, never another puzzle's.
    auto* fresh = progress.GetPuzzleProgress(1, "easy-2", ::Torvane::Data::PuzzleDifficulty::Easy);
    // Giving a difficulty is what makes the lookup add an entry. The last check of this test asks
    // for an unknown id without one and gets null.
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->puzzleID, "easy-2");
    EXPECT_EQ(fresh->state, PuzzleState::Locked);
    EXPECT_EQ(progress.GetPuzzleProgress(5, "hard-1", std::nullopt)->state, PuzzleState::Completed);
    EXPECT_EQ(progress.GetPuzzleProgress(7, "gone", std::nullopt), nullptr);
}

TEST_F(PuzzlesManagerTest, TheDataProviderSelectsItsPuzzle) {
    PuzzlesManager& manager = Start({{"easy", Collection({MATE_IN_ONE})}});
    // The test hands the provider no manager; it reaches the running one itself, so Start comes
    // first. The puzzle and level number must be set before SelectPuzzle, which passes them on.
    auto& provider = harness.ActiveScene().CreateObject("level").AddComponent<PuzzleDataProvider>();
    const GamePuzzleCollection* easy = manager.puzzleCollection_easy();
    ASSERT_NE(easy, nullptr);
    ASSERT_FALSE(easy->puzzles.empty());
    provider.targetPuzzle = easy->puzzles.front();
    provider.levelNumber = 1;
    provider.SelectPuzzle();
    EXPECT_EQ(manager.selectedPuzzle().Id, "one");
    EXPECT_EQ(manager.selectedLevelNumber(), 1);
    EXPECT_EQ(DataManager::puzzlesData().selectedPuzzleID, "one");
}

TEST(PuzzleButton, EachStateDrawsItsRow) {
    Torvane::Platform::HeadlessHarness harness;
    auto& object = harness.ActiveScene().CreateObject("level");
    auto& target = object.AddComponent<Torvane::Platform::Image>();
    auto& uiButton = object.AddComponent<Torvane::Platform::Button>();
    uiButton.SetTargetGraphic(&target);
    auto& iconObject = harness.ActiveScene().CreateObject("icon");
    auto& icon = iconObject.AddComponent<Torvane::Platform::Image>();
    // The icon's own place. Locked and Unlocked draw it at y = 4 + 17 = 21 and Completed at 4,
    // while x stays 3 because the offset there is 0.
    iconObject.GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
    auto& text = harness.ActiveScene().CreateObject("text").AddComponent<Torvane::Platform::Label>();
    auto& provider = object.AddComponent<PuzzleDataProvider>();
    auto& button = object.AddComponent<PuzzleButton>();
    // The handles have to be filled before the first step, since Start already draws the locked
    // state with them.
    button.m_button = Torvane::Platform::Handle<Torvane::Platform::Button>::From(uiButton);
    button.m_icon = Torvane::Platform::Handle<Torvane::Platform::Image>::From(icon);
    button.m_text = Torvane::Platform::Handle<Torvane::Platform::Label>::From(text);
    // Each sprite gets a texture of its own, so comparing textures is enough to tell which one was
    // drawn.
    auto sprite = [](int size) {
        return Torvane::Platform::Sprite::FromTexture(
            Torvane::Platform::Texture::Solid(size, size, 0xffffffffu));
    };
    button.m_btn_normal = sprite(2);
    button.m_btn_locked = sprite(3);
    button.m_icon_locked = sprite(4);
    button.m_icon_finished = sprite(5);
    harness.Step(); // Start: takes the image, the provider and the icon's place, then draws Locked
    EXPECT_EQ(button.dataProvider(), &provider);

    // A null sprite in a row means that the image must be left without a texture.
    struct Row {
        PuzzleState state;
        const Torvane::Platform::Sprite* buttonSprite;
        const Torvane::Platform::Sprite* iconSprite;
        bool buttonShown, interactable, textShown, iconShown;
        float iconY;
    };
    // The order matters. The button is Locked after Start, so beginning with Unlocked makes each
    // row a real change of state, and ending with Locked sets up the last check. It also shows
    // that the icon is placed from its own position each time: going from Locked to Unlocked keeps
    // 21, where adding the offset again would give 38.
    const Row rows[] = {
        {PuzzleState::Unlocked, &button.m_btn_normal, nullptr, true, true, true, false, 21.0f},
        {PuzzleState::Completed, nullptr, &button.m_icon_finished, false, false, false, true, 4.0f},
        {PuzzleState::Locked, &button.m_btn_locked, &button.m_icon_locked, true, false, false, true, 21.0f},
    };
    EXPECT_EQ(iconObject.GetTransform().LocalPosition().y, 21.0f) << "locked: moved by the offset (0, 17)";
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        button.ChangeState(row.state);
        EXPECT_EQ(button.currentState(), row.state);
        EXPECT_EQ(target.GetSprite().texture, row.buttonSprite ? row.buttonSprite->texture : nullptr);
        EXPECT_EQ(icon.GetSprite().texture, row.iconSprite ? row.iconSprite->texture : nullptr);
        EXPECT_EQ(target.Enabled(), row.buttonShown);
        EXPECT_EQ(uiButton.Interactable(), row.interactable);
        EXPECT_EQ(text.Enabled(), row.textShown);
        EXPECT_EQ(icon.Enabled(), row.iconShown);
        EXPECT_EQ(iconObject.GetTransform().LocalPosition().x, 3.0f);
        EXPECT_EQ(iconObject.GetTransform().LocalPosition().y, row.iconY);
    }
    // The current state again changes nothing, not even a sprite set from outside.
    icon.ClearSprite();
    // Locked is already the state, so nothing is drawn. A redraw would bring back m_icon_locked,
    // and the texture would not be null.
    button.ChangeState(PuzzleState::Locked);
    EXPECT_EQ(icon.GetSprite().texture, nullptr);
}

TEST(PuzzleLine, JudgingAndResumingALine) {
    auto parsed = GamePuzzleCollection::Parse(Collection({MATE_IN_ONE, MATE_IN_THREE}), "line test");
    ASSERT_TRUE(parsed);
    const std::vector<PuzzleMove> one = LoadPuzzleBinaryMoves(parsed.Value().puzzles[0]);
    const std::vector<PuzzleMove> three = LoadPuzzleBinaryMoves(parsed.Value().puzzles[1]);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(three.size(), 6u);
    const std::uint16_t mate = one[1].move;
    // Another piece to the same square, or the same squares with another flag, is another move.
    const auto otherFrom = static_cast<std::uint16_t>((mate & ~0x3f) | ((mate & 0x3f) ^ 1));
    // Flips bits 12 to 14 and leaves the twelve bits below, the two squares, alone. otherFrom does
    // the reverse: it keeps everything above the low six bits and flips the lowest of them, so a
    // from square of 3 would become 2.
    const auto otherFlag = static_cast<std::uint16_t>(mate ^ 0x7000);

    struct Case {
        const char* name;
        const std::vector<PuzzleMove>* line;
        int index;
        std::uint16_t move;
        PuzzleVerdict verdict;
    };
    // The opponent's opening move gives None. A right player's move is Solved only at the last
    // place, 1 in the line of two and 5 in the line of six; before that, as with d8h8 at 3, it is
    // None and the game goes on. A value that differs from the entry is Failed, and so is index 6
    // even with the right last move, since the longer line ends at 5.
    const Case cases[] = {
        {"nothing played yet", &one, -1, 0, PuzzleVerdict::None},
        {"the opponent's opening move", &one, 0, one[0].move, PuzzleVerdict::None},
        {"mate in one solved", &one, 1, mate, PuzzleVerdict::Solved},
        {"a wrong move fails", &one, 1, three[5].move, PuzzleVerdict::Failed},
        {"another piece to the mating square", &one, 1, otherFrom, PuzzleVerdict::Failed},
        {"the same squares with another flag", &one, 1, otherFlag, PuzzleVerdict::Failed},
        {"mate in three goes on", &three, 3, three[3].move, PuzzleVerdict::None},
        {"mate in three solved", &three, 5, three[5].move, PuzzleVerdict::Solved},
        {"an index past the line fails", &three, 6, three[5].move, PuzzleVerdict::Failed},
    };
    for (const Case& c : cases) EXPECT_EQ(PuzzleLine::Judge(*c.line, c.index, c.move), c.verdict) << c.name;

    // The mate in three resumed after the player's second move (saved index 3): the opponent (Black) has
    // played entries 0 and 2, so its next move is its own third, list index 2.
    const std::vector<PuzzleMove> opponent = PuzzleLine::MovesOf(three, 0);
    ASSERT_EQ(opponent.size(), 3u);
    EXPECT_EQ(opponent[2], three[4]);
    // The result is the place, in a side's own list, of the last move it has made up to the saved
    // index. Up to 3, Black has entries 0 and 2, which gives 1 and makes 2 the next; White has 1
    // and 3, which also gives 1. With -1 nothing has been played and the result is -1; with 99
    // Black's three entries count and give 2.
    EXPECT_EQ(PuzzleLine::ResumeMoveIndex(three, 0, 3) + 1, 2);
    EXPECT_EQ(PuzzleLine::ResumeMoveIndex(three, 1, 3), 1);
    EXPECT_EQ(PuzzleLine::ResumeMoveIndex(three, 0, -1), -1);
    EXPECT_EQ(PuzzleLine::ResumeMoveIndex(three, 0, 99), 2) << "a stale index counts the line only";
}
