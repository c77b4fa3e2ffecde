#pragma once

#include "game/gameplay/core/CapturedPiece.h"
#include "game/gameplay/core/EndGameResult.h"

#include <cstdint>
#include <span>
#include <string>

namespace Torvane::Gameplay::Core {

// What the game controller asks of the board view that shows its game. The controller runs without one
// (headless games, the tests); a concrete controller hands out the scene's board view through this face.
class IGameBoardView {
public:
    virtual ~IGameBoardView() = default;

    virtual void SetUseAnimations(bool enabled) = 0;
    // The number of captured pieces the view shows, as it counts them.
    virtual int CaptureIndex() const = 0;
    virtual void SetState(const std::string& fen, std::uint8_t perspective,
                          std::span<const CapturedPiece> captures, int captureIndex) = 0;
    virtual void ClearState() = 0;
    virtual void MakeMove(std::uint16_t move, std::uint8_t movedColor) = 0;
    virtual void UndoMove(std::uint16_t move, std::uint8_t movedColor) = 0;
    virtual void ProcessGameEnding(const EndGameResult& result) = 0;
    // 255, 255 clears the marks.
    virtual void SetBoardLastMove(std::uint8_t source, std::uint8_t target) = 0;
    virtual void SetBoardCheckingSquares(std::span<const std::uint8_t> squares) = 0;
    virtual void DisplayLoadingIndicator(bool visible) = 0;

protected:
    IGameBoardView() = default;
    IGameBoardView(const IGameBoardView&) = default;
    IGameBoardView& operator=(const IGameBoardView&) = default;
};

} // namespace Torvane::Gameplay::Core
