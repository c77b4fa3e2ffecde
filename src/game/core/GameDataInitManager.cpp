/*
 * Decides, once the game scene is ready, whether the locally saved game continues or the main menu
 * opens. A routine waits frame by frame for the loading screen, finishes the persistent data,
 * reads the local save slot and passes a resumable game to Resume, which works through the screen
 * hooks. The outcome settles the fate of the save: it is kept when its screen cannot resume it yet
 * and removed when it was dropped.
 */
#include "game/core/GameDataInitManager.h"

#include "game/core/GameManager.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/core/GameplayManager.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Data {

using Platform::Log;
using UI::ScreenType;

// A GameView game resumes whatever its ending state, while a Game entry resumes only with ending
// state None, so a finished one is discarded.
bool GameDataInitManager::IsResumable(const ChessGameData& game) {
    if (!game.IsValid()) return false;
    return game.targetScreen == ScreenType::GameView ||
           (game.targetScreen == ScreenType::Game &&
            game.endGameResult.endingState == Gameplay::Core::EndGameState::None);
}

void GameDataInitManager::Start() {
    StartRoutine(I_Initialize(), "GameDataInitManager");
}

Platform::Routine GameDataInitManager::I_Initialize() {
    // The loading screen hands over first, once the data are loaded; after a failed start-up it never does,
    // and nothing is touched.
    while (!Core::GameManager::IsGameSceneReady() || Core::GameManager::IsLoadingScene())
        co_await Platform::NextFrame{};
    DataManager* data = DataManager::Instance();
    if (data == nullptr) co_return;
    data->PostProcessPersistentData();
    co_await Platform::NextFrame{};

    GamesData& games = DataManager::gamesData();
    // A copy, because its id and mode are still read after Remove has erased the entry. A missing
    // slot gives a default game.
    const ChessGameData game = games.Exists(GamePreferences::SAVESLOT_LOCALGAME)
                                   ? games.Find(GamePreferences::SAVESLOT_LOCALGAME)
                                   : ChessGameData{};
    if (!IsResumable(game)) {
        if (games.Remove(game.id)) games.Save();
        Show(ScreenType::MainMenu);
    } else {
        switch (Resume(game)) {
        case ResumeOutcome::Started: break;
        case ResumeOutcome::NotYet:
            Log::Info(fmt::format("[GameDataInitManager] the saved game for screen {} is kept until that "
                                  "screen can resume it; opening the main menu",
                                  static_cast<int>(game.targetScreen)));
            Show(ScreenType::MainMenu);
            break;
        case ResumeOutcome::Dropped: {
            if (games.Remove(game.id)) games.Save();
            Show(ScreenType::MainMenu);
            const std::optional<ScreenType> selection = SelectionScreenOf(game.targetGameMode);
            // Shown after the main menu, and just for puzzles, since SelectionScreenOf gives no
            // screen for other modes.
            if (selection && m_hooks.canShowScreen && m_hooks.canShowScreen(*selection)) Show(*selection);
            break;
        }
        }
    }
    co_await Platform::NextFrame{};
    m_done = true;
}

GameDataInitManager::ResumeOutcome GameDataInitManager::Resume(const ChessGameData& game) const {
    // Checked before anything is changed, so a NotYet from here leaves the save and the
    // loaded-game flag untouched.
    if (!m_hooks.canShowScreen || !m_hooks.canShowScreen(game.targetScreen) || !m_hooks.startSavedGame)
        return ResumeOutcome::NotYet;
    // Set before the hook so that it holds while the game starts, and taken back when the start
    // does not succeed.
    DataManager::gameScreenData().IsLoadedGame = true;
    const ResumeOutcome outcome = m_hooks.startSavedGame(game);
    if (outcome != ResumeOutcome::Started) {
        DataManager::gameScreenData().IsLoadedGame = false;
        return outcome;
    }
    if (auto* gameplay = Gameplay::Core::GameplayManager::Instance())
        gameplay->ChangeGameMode(game.targetGameMode);
    Show(game.targetScreen);
    return outcome;
}

std::optional<ScreenType> GameDataInitManager::SelectionScreenOf(Gameplay::GameMode mode) {
    if (mode == Gameplay::GameMode::Puzzles) return ScreenType::PuzzlesLevelSelection;
    return std::nullopt;
}

void GameDataInitManager::Show(ScreenType screen) const {
    if (m_hooks.showScreen)
        m_hooks.showScreen(screen);
    else
        Log::Warning(fmt::format("[GameDataInitManager] no screen manager to show screen {}",
                                 static_cast<int>(screen)));
}

} // namespace Torvane::Data
