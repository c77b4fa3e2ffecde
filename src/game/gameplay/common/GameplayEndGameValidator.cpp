/*
 * Settles a finished game against the computer and returns the result to show. The race point and
 * the rating change come first; a checkmate win then books the victory, opens the next level and
 * returns. Other endings go through the revive offer, which shares its state with the dialog
 * through the data manager's dialog data and is polled until answered. An accepted offer takes
 * back the turn and yields an empty result, while a declined one lets the loss or draw be
 * recorded.
 */
#include "game/gameplay/common/GameplayEndGameValidator.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/elo/ELOMath.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Common {

using Core::EndGameResult;
using Core::EndGameState;
using Torvane::Data::DataManager;
using Torvane::Data::GamePreferences;

namespace {

constexpr std::string_view FIREBASE_WONGAMES_FORMAT = "won_{}_game";
constexpr std::string_view FIREBASE_WONGAMES_FORMAT_MULTI = "won_{}_games";
// Stored after a win, in the place where a checkmate loss stores the index of the lost level.
constexpr std::uint8_t NO_DECREASE = 255;

bool AgainstComputer() {
    return Core::GameplayManager::HasInstance() &&
           Core::GameplayManager::Instance()->selectedGameMode() == GameMode::HumanVSAI;
}

} // namespace

// Runs across several waits when a revive is offered, and the controller is held by reference, so
// it must outlive the task. A game that has not ended, or was not played against the computer,
// returns its plain result with nothing booked.
Platform::Task<EndGameResult> GameplayEndGameValidator::ValidateGame(Core::GameController& controller,
                                                                     std::uint8_t perspective) {
    std::uint8_t winner = 0;
    const EndGameState state = controller.GetEndGameState(winner);
    // Rating change and old rating stay 0 unless the rating branch below builds the result anew.
    EndGameResult result(state, winner, perspective, 0, 0);
    if (state == EndGameState::None || !AgainstComputer()) co_return result;
    if (!DataManager::HasInstance()) {
        Platform::Log::Warning("[GameplayEndGameValidator] no data to book the game into");
        co_return result;
    }

    const int level = GamePreferences::SelectedAILevelIndex();
    auto& progress = DataManager::playerProgress();
    auto& user = DataManager::userData();
    // This is a copy, so changes to it count only once SetLevelProgress writes it back. The
    // selected level must have a record.
    Torvane::Data::LevelProgress record = *progress.GetLevelProgress(level);

    if (m_services.raceCanAddScore && m_services.raceCanAddScore(result.Victory())) {
        if (m_services.raceAddScore) m_services.raceAddScore(1);
        DataManager::gameOverviewScreenData().SetEventFlag_HorseRace();
    }

    // Only group B has a rating. With an old rating of 1200 and a change of -8, 1192 is saved and
    // the result carries -8 and 1200.
    if (DataManager::abTestData().GetABTest(Torvane::Data::ABTestId::ELO_RATINGS).Group ==
        Torvane::Data::ABGroup::B) {
        const std::int32_t old = user.Stats().player_elo;
        const std::int32_t change = EloRatings::ELOMath::CalculateELOChange(
            old, GamePreferences::CurrentAIElo(), result.Draw(), result.Victory());
        user.Stats().player_elo = old + change;
        user.Save();
        result = EndGameResult(state, winner, perspective, change, old);
    }

    if (state == EndGameState::Checkmate && winner == perspective) {
        user.Stats().RegisterVictory(level);
        user.Save();
        ++record.GamesWon;
        progress.SetLevelProgress(level, record);
        // A next level that is already open is left alone, since a fresh record would replace its
        // counts. HasLevel is asked again after the write, so an unlock is announced only for a
        // level the progress really holds.
        if (!(progress.HasLevel(level + 1) && !progress.GetLevelProgress(level + 1)->IsLocked)) {
            progress.SetLevelProgress(level + 1, Torvane::Data::LevelProgress(false));
            if (progress.HasLevel(level + 1))
                DataManager::gameOverviewScreenData().SetUnlockedLevel(level + 1);
        }
        // The count already includes this game: the first win sends "won_1_game", the second
        // "won_2_games", and beyond NUMBERED_WIN_EVENTS no numbered event goes out.
        if (record.GamesWon == 1)
            SendEvent(fmt::format(fmt::runtime(FIREBASE_WONGAMES_FORMAT), 1), {});
        else if (record.GamesWon >= 2 && record.GamesWon <= NUMBERED_WIN_EVENTS)
            SendEvent(fmt::format(fmt::runtime(FIREBASE_WONGAMES_FORMAT_MULTI), record.GamesWon), {});
        SendEvent("games_finished", {{"fen", controller.boardFEN()}});
        GamePreferences::SetDecreaseAIDifficultyIndex(NO_DECREASE);
        progress.Save();
        co_return result;
    }

    // Must come before the loss and draw counters: after an accepted revive the game goes on, so
    // neither is raised.
    if (co_await ValidateRevive(state, controller)) co_return EndGameResult::NONE();
    // The records may have changed while the offer was open.
    record = *progress.GetLevelProgress(level);
    // A checkmate here is a loss, because the player's own win has already returned. Every other
    // ending that gets this far counts as a draw.
    if (state == EndGameState::Checkmate) {
        ++record.GamesLost;
        progress.SetLevelProgress(level, record);
        user.Stats().RegisterDefeat(level);
        user.Save();
        GamePreferences::SetDecreaseAIDifficultyIndex(static_cast<std::uint8_t>(level));
    } else {
        ++record.GamesDraw;
        progress.SetLevelProgress(level, record);
    }
    progress.Save();
    co_return result;
}

// Returns true only when the turn was really taken back. Without a rewarded ad ready it declines
// at once, leaving the dialog data untouched.
Platform::Task<bool> GameplayEndGameValidator::ValidateRevive(EndGameState gameState,
                                                              Core::GameController& controller) {
    if (!m_services.rewardedReady || !m_services.rewardedReady()) co_return false;
    auto& dialog = DataManager::endGameWatchAdDialogData();
    // The reset clears the previous offer's answer, and processing must be true before the wait
    // begins, or the polling loop would end immediately.
    dialog.ResetData();
    dialog.endGameState = gameState;
    dialog.processing = true;

    co_await Platform::Delay(REVIVE_DIALOG_DELAY_MS);
    if (m_services.showReviveDialog)
        m_services.showReviveDialog();
    else if (UI::ScreenManager::HasInstance())
        UI::ScreenManager::Instance()->ShowScreen(UI::ScreenType::EndGameWatchAdDialog, false);

    if (!co_await WaitForPlayerUndoResponse()) co_return false;
    // An accepted offer still counts as declined if the controller is not the kind that can undo a
    // turn.
    auto* play = controller.OfType<GameplayGameController>();
    if (play == nullptr) co_return false;
    play->UndoTurn();
    co_await Platform::Delay(REVIVE_UNDO_WAIT_MS);
    co_return true;
}

// Polls until processing is cleared elsewhere, and only then reads the answer. A vanished dialog
// or a timeout clears the flag itself and declines.
Platform::Task<bool> GameplayEndGameValidator::WaitForPlayerUndoResponse() {
    auto& dialog = DataManager::endGameWatchAdDialogData();
    int waited = 0;
    while (dialog.processing) {
        // Checked before the first delay too, so the dialog has to count as displayed as soon as
        // it has been requested.
        if (!ReviveDialogDisplayed()) {
            Platform::Log::Info("[GameplayEndGameValidator] the revive dialog is not shown: declined");
            dialog.processing = false;
            co_return false;
        }
        if (waited >= REVIVE_RESPONSE_TIMEOUT_MS) {
            Platform::Log::Warning("[GameplayEndGameValidator] no answer to the revive offer: declined");
            dialog.processing = false;
            co_return false;
        }
        co_await Platform::Delay(REVIVE_POLL_MS);
        // Adds up the requested delays rather than measuring time, so slow frames can stretch the
        // real timeout.
        waited += REVIVE_POLL_MS;
    }
    co_return dialog.shouldundo;
}

// With neither the service nor a screen manager the answer is false, which ends the wait as a
// decline.
bool GameplayEndGameValidator::ReviveDialogDisplayed() const {
    if (m_services.reviveDialogDisplayed) return m_services.reviveDialogDisplayed();
    return UI::ScreenManager::HasInstance() &&
           UI::ScreenManager::Instance()->isDisplayingScreen(UI::ScreenType::EndGameWatchAdDialog, false);
}

void GameplayEndGameValidator::SendEvent(std::string_view name,
                                         const EndGameServices::AnalyticsParameters& parameters) const {
    if (m_services.analyticsEvent) {
        m_services.analyticsEvent(name, parameters);
        return;
    }
    // The analytics drop every event until their SDK reports itself ready.
    std::vector<Analytics::AnalyticsManager::Parameter> converted;
    // The manager takes its own parameter type, so the service's key and value pairs are copied
    // over one by one.
    converted.reserve(parameters.size());
    for (const auto& [key, value] : parameters) converted.push_back({key, value});
    Analytics::AnalyticsManager::LogFirebaseEvent(std::string(name), converted);
}

} // namespace Torvane::Gameplay::Common
