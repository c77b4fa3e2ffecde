/*
 * Checks how save files are sealed, opened, moved and protected, mostly against real files in the
 * fixture's temporary folder. A save is JSON, encrypted and Base64-coded; loading opens it with
 * the pass phrase or else the device identifier and lays its fields over a container. Replaceable
 * readers, writers and reporters let the tests stage disk errors and count the messages. The
 * central rule is that data which could not be read must not be lost, so such files are moved
 * aside, kept or copied before anything may replace them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "SaveFixture.h"
#include "game/data/containers/GameplayData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/SaveGameUtil.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"

namespace {

using namespace Torvane;
using Data::SaveFiles;
using Data::Security::EncryptionUtility;
using Platform::Files;
using Platform::LogCapture;
using Platform::LogLevel;

// Two lower-case digits per byte, the form in which keys and initialization vectors are passed to
// and compared with openssl.
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) out += fmt::format("{:02x}", b);
    return out;
}

// Returns what the command prints, without its line ends. A command that cannot be started gives
// empty text and the exit status is not looked at, so callers check the length of the output.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class SaveFilesTest : public Testing::SaveFixture {};

// The key is derived independently by the openssl command line (PBKDF2-HMAC-SHA1, MD5 salt, 1000 rounds).
TEST_F(SaveFilesTest, InteroperatesWithTheOpensslCommandLine) {
    // The salt is the MD5 digest of the pass phrase itself: 16 bytes, hence 32 hex digits. No salt
    // has to be stored with the file.
    const std::string salt =
        Shell(fmt::format("printf '%s' '{}' | openssl dgst -md5 -r | cut -d' ' -f1", m_passPhrase));
    ASSERT_EQ(salt.size(), 32U);
    std::string key =
        Shell(fmt::format("openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt 'pass:{}' -kdfopt hexsalt:{} "
                          "-kdfopt iter:1000 PBKDF2",
                          m_passPhrase, salt));
    // openssl prints the key as byte pairs joined by colons; without them, 32 bytes are 64 digits.
    std::erase(key, ':');
    ASSERT_EQ(key.size(), 64U);
    auto ours = EncryptionUtility::DeriveKey(m_passPhrase);
    ASSERT_TRUE(ours);
    // Brings the digits to the lower case that Hex produces. The cast is needed because tolower is
    // undefined for negative characters.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Hex(ours.Value()), key);

    // openssl seals, the game reads.
    const std::string iv = "000102030405060708090a0b0c0d0e0f";
    const auto plain = m_folder / "plain.json";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before openssl reads it.
    std::ofstream(plain) << R"({"processed":true})";
    const auto cipher = m_folder / "cipher.bin";
    ASSERT_EQ(std::system(fmt::format("openssl enc -aes-256-cbc -K {} -iv {} -in {} -out {}", key, iv,
                                      plain.string(), cipher.string())
                              .c_str()),
              0);
    auto cipherBytes = Files::ReadBytes(cipher);
    ASSERT_TRUE(cipherBytes);
    // A sealed file is the 16-byte initialization vector followed by the ciphertext, and Base64 is
    // applied to the two together.
    Platform::Bytes sealed;
    for (int i = 0; i < 16; ++i) sealed.push_back(static_cast<std::uint8_t>(i));
    sealed.insert(sealed.end(), cipherBytes.Value().begin(), cipherBytes.Value().end());
    auto decrypted = EncryptionUtility::DecryptString(Platform::Base64::Encode(sealed), m_passPhrase);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(decrypted.Value(), R"({"processed":true})");

    // The game seals, openssl reads.
    auto ourFile = EncryptionUtility::EncryptString(R"({"a":[1,2,3]})");
    ASSERT_TRUE(ourFile);
    auto raw = Platform::Base64::Decode(ourFile.Value());
    ASSERT_TRUE(raw);
    const auto body = m_folder / "ours.bin";
    // openssl takes the vector as an argument, so the first 16 bytes are cut off here and passed
    // separately below.
    ASSERT_TRUE(Files::WriteBytes(body, std::span(raw.Value()).subspan(16)));
    const std::string ourIv = Hex(std::span(raw.Value()).first(16));
    EXPECT_EQ(
        Shell(fmt::format("openssl enc -d -aes-256-cbc -K {} -iv {} -in {}", key, ourIv, body.string())),
        R"({"a":[1,2,3]})");
}

TEST_F(SaveFilesTest, SealsFreshlyAndKeepsEmptyTextEmpty) {
    auto a = EncryptionUtility::EncryptString("{}");
    auto b = EncryptionUtility::EncryptString("{}");
    ASSERT_TRUE(a && b);
    // Each call draws a new initialization vector, so equal texts give different files. Tests can
    // therefore compare sealed text only with a stored copy and not by sealing it again.
    EXPECT_NE(a.Value(), b.Value());
    EXPECT_EQ(EncryptionUtility::DecryptString(a.Value(), m_passPhrase).Value(), "{}");
    EXPECT_EQ(EncryptionUtility::EncryptString("").Value(), "");

    // An empty file holds nothing: the container keeps its values and nothing is moved aside.
    ASSERT_TRUE(Files::MakeFolder(DataFolder()));
    ASSERT_TRUE(Files::WriteText(SaveFile("PuzzleData"), ""));
    Data::PuzzlesData puzzles;
    // An empty file is a success with a status of its own, not an error, so it triggers neither a
    // warning nor a move.
    EXPECT_EQ(SaveFiles::LoadFromFileOverride("PuzzleData", puzzles).Value(), SaveFiles::LoadStatus::Empty);
    EXPECT_TRUE(Files::Exists(SaveFile("PuzzleData")));
    EXPECT_EQ(puzzles.selectedPuzzleMoveIndex, -1);
}

TEST_F(SaveFilesTest, FallsBackOnTheDeviceIdentifierAndResealsWithThePassPhrase) {
    // Sealed with the device identifier, so the first attempt with the pass phrase fails and the
    // second key has to open it.
    WriteSave("PuzzleData", R"({"selectedPuzzleID":"p-7"})", DEVICE_ID);
    Data::PuzzlesData puzzles;
    EXPECT_EQ(SaveFiles::LoadFromFileOverride("PuzzleData", puzzles).Value(), SaveFiles::LoadStatus::Loaded);
    EXPECT_EQ(puzzles.selectedPuzzleID, "p-7");
    // The same file is read a second time, this time into a new object: a load through the
    // fallback key leaves the file as it was.
    EXPECT_EQ(SaveFiles::LoadFromFile<Data::PuzzlesData>("PuzzleData").Value().selectedPuzzleID, "p-7");
    // Loading from text works on sealed text and not on bare JSON, which is why the string is
    // encrypted first.
    const std::string text = EncryptionUtility::EncryptString(R"({"selectedLevelNumber":3})").Value();
    EXPECT_EQ(SaveFiles::LoadFromJSON<Data::PuzzlesData>(text).Value().selectedLevelNumber, 3);
    EXPECT_FALSE(SaveFiles::LoadFromJSON<Data::PuzzlesData>("garbage").Ok());
    puzzles.Save();
    EXPECT_NE(ReadSave("PuzzleData").find("p-7"), std::string::npos);
}

// With the wrong key the last block decrypts to noise, and noise ends in valid padding about once
// in 256 tries. Decryption then seems to succeed, so the loader must also see that the result is
// not JSON and go on to the device identifier.
TEST_F(SaveFilesTest, FallsBackWhenAWrongKeyPassesThePaddingCheck) {
    // Seal with the device id until the pass phrase happens to unpad the file into garbage.
    std::string sealed;
    // At about one hit in 256, twenty thousand attempts make a miss practically impossible; the
    // loop usually ends after a few hundred.
    for (int i = 0; i < 20000; ++i) {
        auto attempt = EncryptionUtility::EncryptString(R"({"selectedLevelNumber":12})", DEVICE_ID);
        ASSERT_TRUE(attempt);
        if (EncryptionUtility::DecryptString(attempt.Value(), m_passPhrase)) {
            sealed = attempt.Value();
            break;
        }
    }
    ASSERT_FALSE(sealed.empty());
    ASSERT_TRUE(Files::MakeFolder(DataFolder()));
    ASSERT_TRUE(Files::WriteText(SaveFile("PuzzleData"), sealed));
    Data::PuzzlesData puzzles;
    EXPECT_EQ(SaveFiles::LoadFromFileOverride("PuzzleData", puzzles).Value(), SaveFiles::LoadStatus::Loaded);
    EXPECT_EQ(puzzles.selectedLevelNumber, 12);
}

TEST_F(SaveFilesTest, OverlayKeepsMissingKeysReplacesListsAndReadsMaskedNumbers) {
    WriteSave("UserData", R"({"m_inventory":{"m_hints":{"offset":20000,"value":20005}},
        "m_stats":{"games_played_data":[4],"player_elo":"high"},"userID":"u1"})");
    Data::UserData user;
    // The container is filled before loading, so that the checks can tell values that were kept
    // from values that were replaced.
    user.ResetData();
    user.Stats().games_played_data = {1, 2, 3};
    user.Stats().games_won = {9};
    LogCapture log;
    user.Load();
    EXPECT_EQ(user.Inventory().Hints().GetValue(), 5);
    // The stored list replaces {1, 2, 3} as a whole; the elements are not merged or appended.
    EXPECT_EQ(user.Stats().games_played_data, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(user.Stats().games_won, (std::vector<std::uint32_t>{9})); // absent key
    EXPECT_EQ(user.Stats().player_elo, Data::UserStats::RESET_ELO);     // wrong type keeps the value
    // The wrong type costs only that one field and one warning; the fields after it, such as
    // userID, still load.
    EXPECT_EQ(log.Count("player_elo", LogLevel::Warning), 1);
    EXPECT_EQ(user.userID, "u1");
    EXPECT_FALSE(user.Inventory().adsRemoved());

    // What is written reads back the same.
    user.Inventory().Hints(Data::Security::SafeInt(42));
    user.Save();
    Data::UserData again;
    // Reset before loading, so that the 42 can have come only from the file.
    again.ResetData();
    again.Load();
    EXPECT_EQ(again.Inventory().Hints().GetValue(), 42);
    EXPECT_EQ(again.userID, "u1");
}

// Four kinds of damage, each failing at a different step of opening a file, must all end the same
// way: one warning, one report, and the content preserved under a second name.
TEST_F(SaveFilesTest, UnreadableFileIsMovedAsideAndNeverOverwritten) {
    struct Case {
        const char* name;
        std::string contents;
    };
    // Only the first content is fixed text. The others have to be sealed during the run and are
    // built in the loop.
    const Case cases[] = {{"not base64", "@@@"}, {"foreign key", ""}, {"not json", ""}, {"truncated", ""}};
    for (const Case& c : cases) {
        std::string contents = c.contents;
        // Sealed with a phrase that is neither the pass phrase nor the device identifier, so both
        // attempts fail.
        if (std::string_view(c.name) == "foreign key")
            contents =
                EncryptionUtility::EncryptString(R"({"levelsProgress":[]})", "some other phrase").Value();
        // Opens with the device identifier, but the text inside is not JSON, so the failure comes
        // after decryption.
        if (std::string_view(c.name) == "not json")
            contents = EncryptionUtility::EncryptString("levelsProgress", DEVICE_ID).Value();
        if (std::string_view(c.name) == "truncated") {
            contents = EncryptionUtility::EncryptString(R"({"levelsProgress":[{"IsLocked":false}]})").Value();
            // Half of the Base64 text stands for a file whose writing was cut short.
            contents.resize(contents.size() / 2);
        }
        ASSERT_TRUE(Files::MakeFolder(DataFolder()));
        ASSERT_TRUE(Files::WriteText(SaveFile("progress"), contents));
        std::vector<std::string> reports;
        SaveFiles::SetNonFatalReporter([&](const std::string& m) { reports.push_back(m); });
        LogCapture log;
        Data::PlayerProgress progress;
        EXPECT_FALSE(SaveFiles::LoadFromFileOverride("progress", progress).Ok()) << c.name;
        EXPECT_TRUE(progress.Levels().empty());
        EXPECT_FALSE(Files::Exists(SaveFile("progress"))) << c.name;
        auto aside = Files::ReadText(DataFolder() / "progress.tvsave.unreadable");
        ASSERT_TRUE(aside) << c.name;
        // The file is moved as it is, so its content could still be recovered later.
        EXPECT_EQ(aside.Value(), contents);
        EXPECT_EQ(log.Count("save file progress cannot be read", LogLevel::Warning), 1) << c.name;
        EXPECT_EQ(reports.size(), 1U);
        // Frees the name for the next case, which expects its own content under it.
        ASSERT_TRUE(Files::Delete(DataFolder() / "progress.tvsave.unreadable"));
    }
}

TEST_F(SaveFilesTest, AFailedWriteLeavesTheOldFileWhole) {
    Data::PuzzlesData puzzles;
    puzzles.selectedPuzzleID = "old";
    puzzles.Save();
    const auto before = Files::ReadText(SaveFile("PuzzleData")).Value();

    // The write dies half way through its temporary file.
    SaveFiles::SetWriter(
        [](const std::filesystem::path& path, std::string_view text) -> Platform::Result<void> {
            std::ofstream(path.string() + ".tmp-crash") << text.substr(0, text.size() / 2);
            return Platform::Error{"disk full"};
        });
    LogCapture log;
    puzzles.selectedPuzzleID = "new";
    puzzles.Save();
    // Even with the write failed, the save on disk is still the complete earlier one.
    EXPECT_EQ(Files::ReadText(SaveFile("PuzzleData")).Value(), before);
    EXPECT_EQ(log.Count("It was not possible to write savegame to disk: disk full", LogLevel::Warning), 1);
    // An empty function brings the normal writer back.
    SaveFiles::SetWriter({});
    // A fresh container, so that "old" comes from the file and not from the object that already
    // holds "new".
    Data::PuzzlesData reread;
    reread.Load();
    EXPECT_EQ(reread.selectedPuzzleID, "old");
}

TEST_F(SaveFilesTest, OldFilesMoveIntoTheDataFolderUnlessANewerOneIsThere) {
    ASSERT_TRUE(Files::MakeFolder(DataFolder()));
    ASSERT_TRUE(Files::WriteText(m_folder / "progress.tvsave", "root progress"));
    ASSERT_TRUE(Files::WriteText(m_folder / "adsData.tvsave", "root ads"));
    ASSERT_TRUE(Files::WriteText(SaveFile("adsData"), "newer ads"));
    ASSERT_TRUE(Files::WriteText(m_folder / "notes.txt", "other"));
    LogCapture log;
    // Only progress counts as moved. The root copy of adsData meets a newer file in the data
    // folder and is renamed to .stale instead, so neither version is lost.
    EXPECT_EQ(SaveFiles::MoveOldFiles().Value(), 1);
    EXPECT_EQ(Files::ReadText(SaveFile("progress")).Value(), "root progress");
    EXPECT_EQ(log.Count("[DataManager] move file progress.tvsave to: "), 1);
    EXPECT_EQ(Files::ReadText(SaveFile("adsData")).Value(), "newer ads");
    EXPECT_EQ(Files::ReadText(m_folder / "adsData.tvsave.stale").Value(), "root ads");
    EXPECT_FALSE(Files::Exists(m_folder / "adsData.tvsave"));
    EXPECT_TRUE(Files::Exists(m_folder / "notes.txt"));
    // A second call finds nothing: the .stale name is not taken for a save file again.
    EXPECT_EQ(SaveFiles::MoveOldFiles().Value(), 0);
}

TEST_F(SaveFilesTest, LegacyGameValidityAndMigration) {
    using Gameplay::GameMode;
    // e2e4 e7e5 g1f3 as 16-bit codes (from | to << 6).
    const std::vector<std::uint16_t> legal = {52 | (36 << 6), 12 | (28 << 6), 62 | (45 << 6)};
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    struct Case {
        const char* name;
        std::string fen;
        std::vector<std::uint16_t> moves;
        GameMode mode;
        bool valid;
    };
    // Squares are numbered row by row from a8 = 0, so 52 is e2, 36 is e4 and 20 is e6. The second
    // case therefore asks a pawn to go from e2 to e6, which is no legal move.
    const Case cases[] = {
        {"legal game", start, legal, GameMode::HumanVSAI, true},
        {"illegal move", start, {52 | (20 << 6)}, GameMode::HumanVSAI, false},
        {"bad FEN", "not a fen", {}, GameMode::HumanVSAI, false},
        {"puzzle without a selected puzzle", start, {}, GameMode::Puzzles, false},
    };
    // Left without a selected puzzle, which is what makes the last case invalid although its
    // position is a good one.
    Data::PuzzlesData puzzles;
    for (const Case& c : cases) {
        Data::GameplayData legacy;
        legacy.InitialFEN = c.fen;
        legacy.moves = c.moves;
        legacy.targetGameMode = c.mode;
        EXPECT_EQ(legacy.IsValid(puzzles), c.valid) << c.name;
    }

    Data::GameplayData legacy;
    legacy.hasGameInProgress = true;
    legacy.InitialFEN = start;
    legacy.moves = legal;
    legacy.moveIndex = 2;
    legacy.ownerScreen = UI::ScreenType::Game;
    legacy.playerPerspective = 1;
    // Saved and loaded again before migrating, so that the coded moves also pass through the file
    // format.
    legacy.Save();
    Data::GameplayData loaded;
    loaded.Load();
    ASSERT_EQ(loaded.moves, legal);
    Data::GamesData games;
    ASSERT_TRUE(Data::SaveGameUtil::TryMigrateSaveGame(&loaded, puzzles, games));
    const auto game = games.Find(0);
    EXPECT_EQ(game.moves, (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
    // The position after all three moves, not the starting one: Black is to move, one half-move
    // has passed since the last pawn move, and move 2 is under way.
    EXPECT_EQ(game.fen, "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    EXPECT_EQ(game.targetGameMode, GameMode::HumanVSAI);
    // Counted from 0, so 2 points to the last of the three moves.
    EXPECT_EQ(game.moveIndex, 2);
    EXPECT_EQ(game.playerPerspective, 1);
    EXPECT_TRUE(game.IsValid());
    // Having no legacy record is an ordinary case and gives false.
    EXPECT_FALSE(Data::SaveGameUtil::TryMigrateSaveGame(nullptr, puzzles, games));
}

} // namespace

namespace {

using namespace Torvane;
using Data::SaveFiles;
using Platform::Files;
using Platform::LogCapture;
using Platform::LogLevel;

class SaveFilesKeepTest : public Testing::SaveFixture {};

// A file this run could not read keeps what it holds: the container's next save is refused and reported.
TEST_F(SaveFilesKeepTest, AFileThatCouldNotBeReadIsNotSavedOverInThatRun) {
    struct Case {
        const char* name;
        std::string file;
        bool denied; // the read fails on the disk; otherwise the content is unreadable and moved aside
    };
    const Case cases[] = {{"permission denied", "progress", true}, {"moved aside", "PuzzleData", false}};
    for (const Case& c : cases) {
        // One JSON text carries a field for each of the two containers, so it can serve as either
        // file.
        WriteSave(c.file, R"({"selectedPuzzleID":"p-1","levelsProgress":[]})");
        if (!c.denied) {
            ASSERT_TRUE(Files::WriteText(SaveFile(c.file), "not a save file"));
        }
        const std::string before = Files::ReadText(SaveFile(c.file)).Value();
        // Only the named file is refused, and only when the case asks for it; everything else goes
        // to the disk as usual.
        SaveFiles::SetReader([&](const std::filesystem::path& path) -> Platform::Result<std::string> {
            if (c.denied && path == SaveFile(c.file)) return Platform::Error{"Permission denied"};
            return Files::ReadText(path);
        });
        std::vector<std::string> reports;
        SaveFiles::SetNonFatalReporter([&](const std::string& m) { reports.push_back(m); });
        LogCapture log;

        // The same record type serves both files, since the protection goes by file name and not
        // by container type.
        Data::PuzzlesData record;
        EXPECT_FALSE(SaveFiles::LoadFromFileOverride(c.file, record).Ok()) << c.name;
        EXPECT_EQ(log.Count("save file " + c.file + " cannot be read", LogLevel::Warning), 1) << c.name;
        ASSERT_EQ(reports.size(), 1U) << c.name;
        // rfind from position 0 finds the text only at the very start, so this checks the
        // beginning of the report.
        EXPECT_EQ(reports[0].rfind("[Error] unreadable save file " + c.file, 0), 0U) << reports[0];
        EXPECT_TRUE(SaveFiles::IsKeptAsIs(c.file));

        record.selectedPuzzleID = "overwrite";
        // Both saving and deleting are refused, because either would destroy content that this run
        // never got to see.
        EXPECT_FALSE(SaveFiles::SaveToFile(c.file, record).Ok()) << c.name;
        EXPECT_FALSE(SaveFiles::DeleteFile(c.file).Ok()) << c.name;
        if (c.denied) {
            // The denied file is still in place, unchanged. In the other case the content lives
            // under its second name, and the refused save must not have created a new file under
            // the first.
            EXPECT_EQ(Files::ReadText(SaveFile(c.file)).Value(), before) << c.name;
        } else {
            EXPECT_FALSE(Files::Exists(SaveFile(c.file))) << c.name;
        }
        EXPECT_EQ(log.Count("It was not possible to write savegame to disk", LogLevel::Warning), 1) << c.name;
        // One report is from the failed load and one from the refused save; the refused deletion
        // adds neither a report nor a warning.
        EXPECT_EQ(reports.size(), 2U) << c.name;
        // The reader refers to the loop's current case, so it is taken out before that case goes
        // out of scope.
        SaveFiles::SetReader({});
    }
}

// A container that reports dropped elements once it has loaded.
struct DroppingContainer final : Data::IDataContainer {
    std::vector<int> items;
    bool dropped = false;

    // Every successful load counts as one that dropped elements, whatever the file held, which is
    // enough to ask for the copy.
    void Load() override { dropped = SaveFiles::LoadFromFileOverride("dropping", *this).Ok(); }
    void Save() override { (void)SaveFiles::SaveToFile("dropping", *this); }
    void ResetData() override { items.clear(); }
    bool DroppedElementsOnLoad() const override { return dropped; }

    // Self is deduced, so one list of fields can serve constant and changeable containers alike.
    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("items", self.items);
    }
};

TEST_F(SaveFilesKeepTest, TheFirstSaveAfterALoadThatDroppedElementsKeepsACopyOfTheFile) {
    const auto backup = DataFolder() / "dropping.tvsave.backup";
    DroppingContainer container;
    container.Save(); // nothing dropped: no copy
    ASSERT_TRUE(Files::Exists(SaveFile("dropping")));
    EXPECT_FALSE(Files::Exists(backup));
    // The list holds a string among integers, an element that cannot be kept in a vector of int.
    WriteSave("dropping", R"({"items":[1,"two",3]})");
    const std::string stored = Files::ReadText(SaveFile("dropping")).Value();

    container.Load();
    ASSERT_TRUE(container.DroppedElementsOnLoad());
    container.items.push_back(4);
    container.Save();
    ASSERT_TRUE(Files::Exists(backup));
    // The copy equals the file as it was before the save, sealed text included, so the dropped
    // element is still in it.
    EXPECT_EQ(Files::ReadText(backup).Value(), stored);
    // The digit 4 was in no earlier file, so finding it shows that the save itself went through.
    EXPECT_NE(ReadSave("dropping").find('4'), std::string::npos);
    // A second copy would hold the already reduced list. The first must stay as it is, and no
    // numbered one may appear beside it.
    container.Save(); // one copy per run
    EXPECT_FALSE(Files::Exists(DataFolder() / "dropping.tvsave.backup-2"));
    EXPECT_EQ(Files::ReadText(backup).Value(), stored);
}

} // namespace
