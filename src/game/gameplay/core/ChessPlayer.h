#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Core {

class GameController;

// Base of every player of a game. The controller owns its players and outlives them, so the back
// reference is a plain observer.
class ChessPlayer {
public:
    virtual ~ChessPlayer() = default;

    void Init(GameController* controller, std::uint8_t color) {
        m_gameController = controller;
        m_playerColor = color;
    }

    std::uint8_t playerColor() const { return m_playerColor; }
    void playerColor(std::uint8_t color) { m_playerColor = color; }
    GameController* gameController() const { return m_gameController; }
    void gameController(GameController* controller) { m_gameController = controller; }

    // Whether taps on the board may act for this player.
    virtual bool IsInteractable() const = 0;
    virtual void OnTurnEnter() {}
    virtual void OnTurnExit() {}
    // Once per started game (new, resumed or reset), Black's player first.
    virtual void OnBeginGame() {}
    virtual void ResetData() {}

protected:
    ChessPlayer() = default;
    ChessPlayer(const ChessPlayer&) = default;
    ChessPlayer& operator=(const ChessPlayer&) = default;

private:
    std::uint8_t m_playerColor = 0;
    GameController* m_gameController = nullptr;
};

} // namespace Torvane::Gameplay::Core
