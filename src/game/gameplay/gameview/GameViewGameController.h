#pragma once

#include "game/gameplay/core/BoardRendererView.h"
#include "game/gameplay/core/CapturedPiece.h"
#include "game/gameplay/core/ChessPlayer.h"
#include "game/gameplay/core/GameController.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace Torvane::Gameplay::Board {
class GameViewBoardRenderer;
}

namespace Torvane::Gameplay::GameView {

// A side of a replayed game: it never moves by itself and takes no taps.
class GameViewPlayer final : public Core::ChessPlayer {
public:
    bool IsInteractable() const override { return false; }
};

// The replay of the game stored in save slot 0: stepped forward and back with redo and undo, jumped to
// its start or its end, or played forward on its own. Every step saves the record with the replay's cursor,
// so a restarted app resumes the replay at the same move. A stored record that does not replay is refused
// as a whole (the base start drops it) and ev_OnReplayRefused tells the screen.
//
// Threads: main thread only.
class GameViewGameController final : public Core::GameController {
public:
    static constexpr float STEP_DELAY = 0.6f;

    Platform::Event<bool> ev_OnReplayStateChanged;
    Platform::Event<> ev_OnReplayRefused;

    GameViewGameController();

    void SetBoardRenderer(Platform::Handle<Board::GameViewBoardRenderer> renderer);
    Core::IGameBoardView* boardView() const override;

    bool replayRunning() const { return m_replayRunning; }
    const std::vector<Core::CapturedPiece>& captures() const { return m_captures; }

    void GoBegining();
    void GoLast();
    void ToggleReplay();
    void StartReplay();
    void StopReplay();

protected:
    void OnStartGame() override;
    void OnStopGame(bool gameReset) override;
    std::uint8_t GetPerspective() const override;
    UI::ScreenType GetAttachedScreen() const override { return UI::ScreenType::GameView; }
    std::int32_t GetSaveSlot() const override { return 0; }
    Core::GameConfig GetGameConfig() override { return m_config; }
    std::shared_ptr<Core::IEndGameValidator> GetGameValidator() override { return nullptr; }
    bool CanUseAI() const override { return false; }
    bool CanUpdateMoveTableOnRewind() const override { return false; }

private:
    void JumpTo(int index);
    Platform::Routine I_ProcessReplay();

    Platform::Handle<Board::GameViewBoardRenderer> m_boardRenderer;
    mutable Core::BoardRendererView m_view;
    bool m_replayRunning = false;
    Core::GameConfig m_config;
    std::vector<Core::CapturedPiece> m_captures;
    std::vector<Platform::EventSubscription> m_subscriptions;
    Platform::RoutineHandle m_replayRoutine;
};

} // namespace Torvane::Gameplay::GameView
