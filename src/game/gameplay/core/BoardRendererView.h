/*
 * Lets the game controller drive the scene's renderer through the IGameBoardView interface. The
 * renderer is held by handle, given either at construction or later through SetRenderer, which
 * also replaces an earlier one. Calls go to whichever renderer the handle yields at that moment.
 */
#pragma once

#include "game/gameplay/core/IGameBoardView.h"
#include "platform/core/Object.h"

namespace Torvane::Gameplay::Board {
// A declaration is enough for the handle and the pointer below; the .cpp includes the full type
// because it calls the renderer.
class BoardRenderer;
}

namespace Torvane::Gameplay::Core {

// The scene's board view as the game controller drives it. Every call does nothing once the board is gone.
class BoardRendererView final : public IGameBoardView {
public:
    BoardRendererView() = default;
    explicit BoardRendererView(Platform::Handle<Board::BoardRenderer> renderer)
        : m_renderer(std::move(renderer)) {}

    void SetRenderer(Platform::Handle<Board::BoardRenderer> renderer) { m_renderer = std::move(renderer); }
    // Can be null, so check the result at each use.
    Board::BoardRenderer* renderer() const { return m_renderer.Get(); }

    void SetUseAnimations(bool enabled) override;
    int CaptureIndex() const override;
    void SetState(const std::string& fen, std::uint8_t perspective, std::span<const CapturedPiece> captures,
                  int captureIndex) override;
    void ClearState() override;
    void MakeMove(std::uint16_t move, std::uint8_t movedColor) override;
    void UndoMove(std::uint16_t move, std::uint8_t movedColor) override;
    void ProcessGameEnding(const EndGameResult& result) override;
    void SetBoardLastMove(std::uint8_t source, std::uint8_t target) override;
    void SetBoardCheckingSquares(std::span<const std::uint8_t> squares) override;
    void DisplayLoadingIndicator(bool visible) override;

private:
    Platform::Handle<Board::BoardRenderer> m_renderer;
};

} // namespace Torvane::Gameplay::Core
