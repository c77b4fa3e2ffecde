#pragma once

#include "game/gameplay/common/IPlayerInputHandler.h"
#include "game/gameplay/core/ChessPlayer.h"

#include <cstdint>

namespace Torvane::Gameplay::Common {

class GameplayGameController;

// The person at the board of the play screen: plays the markers the player taps, and promotions through
// the promotion choice.
class HumanPlayer final : public Core::ChessPlayer, public IPlayerInputHandler {
public:
    explicit HumanPlayer(GameplayGameController& controller) : m_controller(&controller) {}

    bool IsInteractable() const override { return true; }

    void OnPieceTouched(std::uint8_t square) override;
    void OnBoardTouched(std::uint8_t /*square*/) override {}
    void OnMoveTouched(std::uint16_t move) override;
    void OnPromotionSelected(std::uint16_t move) override;

private:
    GameplayGameController* m_controller;
};

} // namespace Torvane::Gameplay::Common
