/*
 * Maps a game mode and an ending to the text keys and flags of the end-of-game display, without
 * keeping state. Puzzles are decided first, then draws, and what is left is treated as a mate: two
 * players are told which colour won, the other modes whether the user won.
 */
#include "game/ui/screens/game/GameEndTexts.h"

namespace Torvane::UI {

using Gameplay::GameMode;
using Gameplay::Core::EndGameResult;
using Gameplay::Core::EndGameState;

namespace {

const char* DrawKey(EndGameState state) {
    switch (state) {
    case EndGameState::Stalemate: return "draw_stalemate";
    case EndGameState::ThreeFoldRepetition: return "draw_repetitions";
    case EndGameState::FiftyMoveDraw: return "draw_fifty_moves";
    case EndGameState::InsufficientMaterial: return "draw_material";
    default: return "";
    }
}

} // namespace

std::optional<GameEndTexts> EndOfGameTexts(GameMode mode, const EndGameResult& result) {
    const EndGameState state = result.endingState;
    if (state == EndGameState::None) return std::nullopt;
    GameEndTexts texts;
    if (mode == GameMode::Puzzles) {
        texts.puzzlePath = true;
        if (state == EndGameState::Checkmate) {
            // The values follow the field order of the struct: title, description, victory, draw,
            // winSound, puzzlePath. The assignment replaces the whole struct, so puzzlePath has to
            // be given again as the last value.
            texts = {"dialog_puzzle_level_completed",
                     "description_puzzle_level_completed",
                     true,
                     false,
                     false,
                     true};
            return texts;
        }
        if (state == EndGameState::Stalemate) {
            texts = {
                "dialog_puzzle_level_failed", "description_puzzle_level_failed", false, false, false, true};
            return texts;
        }
        return std::nullopt;
    }
    if (EndGameResult::IsDraw(state)) {
        texts.title = "game_draw_title";
        // A stalemate gives "draw_stalemate description_game_draw"; the blank is what separates
        // the two keys for the reader of the text.
        texts.description = std::string(DrawKey(state)) + " description_game_draw";
        texts.draw = true;
        return texts;
    }
    // A mate.
    if (mode == GameMode::HumanVSHuman) {
        // Winner 1 is white and other values read as black. Victory stays false here, because both
        // players share the screen.
        const bool white = result.winner == 1;
        texts.title = white ? "title_win_white" : "title_win_black";
        texts.description = white ? "description_win_white" : "description_win_black";
        texts.winSound = true;
        return texts;
    }
    const bool lesson = mode == GameMode::LearningLessons;
    if (result.Victory()) {
        texts.title = lesson ? "awesome_exclamation" : "game_win_title";
        texts.description = lesson ? "lesson_completed" : "description_game_win";
        texts.victory = true;
        texts.winSound = true;
    } else {
        texts.title = "game_lost_title";
        texts.description = "description_game_lost";
    }
    return texts;
}

} // namespace Torvane::UI
