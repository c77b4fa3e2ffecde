// Load and save of every container once, through the encrypted save files. The key derivation runs once per
// pass phrase (the first iteration pays it; the figure below is the steady state).

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <random>

#include "game/data/containers/ABTestData.h"
#include "game/data/containers/AdsData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/containers/RewardsData.h"
#include "game/data/containers/TutorialData.h"
#include "game/data/containers/UnlockeablesData.h"
#include "game/data/containers/UserCentricsData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/SaveFiles.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/security/EncryptionUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/io/PreferenceStore.h"

namespace {

using namespace Torvane::Data;

// One of each container, held by value, so a benchmark can keep separate sets for writing and
// reading.
struct Containers {
    UserData user;
    ABTestData ab;
    UserCentricsData consent;
    GamesData games;
    PlayerProgress progress;
    PuzzlesData puzzles;
    AdsData ads;
    RewardsData rewards;
    TutorialData tutorial;
    UnlockeablesData unlocks;

    // The pointers lead into this object and are valid only while it lives. Filling, saving and
    // loading all go through this list, so a container left out of it is not measured.
    std::array<IDataContainer*, 10> All() {
        return {&user, &ab, &consent, &games, &progress, &puzzles, &ads, &rewards, &tutorial, &unlocks};
    }
};

// A played-in install: a saved game of 80 moves, ten levels, a month of statistics, some A/B tests.
void Fill(Containers& c) {
    // Resets everything first, so the entries below are added to default data.
    for (IDataContainer* container : c.All()) container->ResetData();
    c.user.SetUserInfo("user-1", "aaaa-bbbb-cccc");
    // The values cycle through 1 to 4: over thirty entries, 1 and 2 come up eight times, 3 and 4
    // seven times.
    for (int i = 0; i < 30; ++i) c.user.Stats().games_played_data.push_back(i % 4 + 1);
    for (int i = 0; i < 10; ++i) {
        c.user.Stats().RegisterVictory(i);
        LevelProgress level(false);
        level.GamesWon = i;
        c.progress.SetLevelProgress(i, level);
    }
    // Gives ten separate test ids, 51 to 60, all in group B.
    for (int i = 0; i < 10; ++i) c.ab.SetABTest(ABTest{static_cast<ABTestId>(51 + i), ABGroup::B});
    Torvane::Gameplay::Data::ChessGameData game;
    game.fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    game.targetGameMode = Torvane::Gameplay::GameMode::HumanVSAI;
    // The same text eighty times gives the list its length; the moves do not form a playable game.
    for (int i = 0; i < 80; ++i) game.moves.push_back("e2e4");
    c.games.SetGame(game);
    for (int i = 0; i < 20; ++i)
        c.progress.SetPuzzleProgress("puzzle-" + std::to_string(i), PuzzleState::Completed,
                                     PuzzleDifficulty::Easy);
}

// Points the save files and preferences at a temporary folder for as long as it lives. It has to
// be declared before the first Save or Load of a benchmark.
class SaveFolder {
public:
    // The random number in the folder name keeps runs at the same time from sharing files.
    SaveFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("torvane-bench-" + std::to_string(std::random_device{}()))) {
        Torvane::Platform::Log::SetOutputEnabled(false);
        // Comes before the settings below, because the state they set lives with the runtime.
        m_runtime = std::make_unique<Torvane::Platform::Runtime>();
        SaveFiles::SetPersistentDataPath(m_path);
        Security::EncryptionUtility::Configure(std::string(64, 'k'), "device");
        GamePreferences::SetStore(
            std::make_shared<Torvane::Platform::PreferenceStore>(m_path / "prefs.json"));
        GamePreferences::SetPlayerVSAIStatsMigrated(true);
    }
    ~SaveFolder() {
        // Ends the runtime while its folder still exists, then deletes the files. Passing an error
        // code keeps a failed removal from throwing out of the destructor.
        m_runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::filesystem::path m_path;
    // The save-file, seal and preference state live with it.
    std::unique_ptr<Torvane::Platform::Runtime> m_runtime;
};

// The data is filled once and stays unchanged, so each iteration writes the same ten containers.
void BM_SaveEveryContainer(benchmark::State& state) {
    SaveFolder folder;
    Containers c;
    Fill(c);
    for (auto _ : state)
        for (IDataContainer* container : c.All()) container->Save();
}
BENCHMARK(BM_SaveEveryContainer)->Unit(benchmark::kMillisecond);

// Saves one set before the timing starts, then loads the files into a second set. Those saves also
// pay for the key derivation, so the loop does not.
void BM_LoadEveryContainer(benchmark::State& state) {
    SaveFolder folder;
    Containers written;
    Fill(written);
    for (IDataContainer* container : written.All()) container->Save();
    Containers c;
    for (auto _ : state)
        for (IDataContainer* container : c.All()) {
            // Puts back the defaults, so each load fills an empty container and not one that holds
            // the data of the last pass. The reset is part of the measured time.
            container->ResetData();
            container->Load();
        }
}
BENCHMARK(BM_LoadEveryContainer)->Unit(benchmark::kMillisecond);

// Has no SaveFolder on purpose: that would create a runtime, and the loop would then measure
// finding a kept key.
void BM_KeyDerivation(benchmark::State& state) {
    // Without a runtime nothing keeps the key: every call derives it.
    for (auto _ : state)
        benchmark::DoNotOptimize(Security::EncryptionUtility::DeriveKey(std::string(64, 'k')));
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
