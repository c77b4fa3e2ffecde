/*
 * Builds a playable board scene for gameplay tests and gives them helpers that act like a finger
 * on the board. SetUp wires a board renderer, an orientation controller and the play controller
 * into the harness's active scene. A test then calls StartAt before it taps, because the tap
 * helpers read the position from the play controller. The board helpers turn a square name into an
 * engine index and then into a display index, using the renderer's current perspective, so a test
 * names squares the same way whichever side is at the bottom.
 */
#pragma once

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/board/BoardMove.h"
#include "game/gameplay/board/BoardTypes.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/ControllerFixture.h"
#include "game/gameplay/data/ChessGameData.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Torvane::Testing {

using Gameplay::Board::BoardTables;
using Gameplay::Board::SquareState;
using Gameplay::Common::GameplayGameController;
using Gameplay::TwoPlayers::OrientationType;

// The play controller on a real board view, with the orientation controller turning one panel, all on the
// manual clock. Squares in the helpers are algebraic ("e2").
class PlayFixture : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        auto& scene = harness.ActiveScene();
        orientation =
            &scene.CreateObject("orientation").AddComponent<Gameplay::TwoPlayers::OrientationController>();
        // Puts the target angles in place at once and ignores the duration, so a test can read the
        // panel's rotation straight after a turn without running the clock.
        orientation->SetRotationTween([](Platform::GameObject& object, Platform::Vector3 target, float) {
            object.GetTransform().SetLocalEulerAngles(target);
        });
        orientation->AddObjectToList(scene.CreateObject("panel"));
        Gameplay::Board::BoardViewOptions options;
        options.gameplay = true;
        view = Gameplay::Board::BuildBoardView(scene, options);
        board = view.gameplay.Get();
        board->BuildDecorations();
        play = &scene.CreateObject("play").AddComponent<GameplayGameController>();
        play->SetBoardRenderer(view.gameplay);
    }

    // Engine indices start at a8 = 0 and end at h1 = 63, so "e2" gives (8 - 2) * 8 + 4 = 52. The
    // name is not checked: it must be a lower-case file letter followed by a rank from 1 to 8.
    static std::uint8_t Sq(std::string_view name) {
        return static_cast<std::uint8_t>((8 - (name[1] - '0')) * 8 + (name[0] - 'a'));
    }
    std::uint8_t Display(std::string_view name) const {
        return BoardTables::ToDisplay(Sq(name), board->playerPerspective());
    }

    // Starts the mode's game from a position of our own (a stored record without moves).
    bool StartAt(std::string_view fen, Gameplay::GameMode mode, std::uint8_t perspective = 1) {
        m_gameplay->ChangeGameMode(mode);
        // An empty fen stores no record, so StartGame works with whatever data is already there.
        if (!fen.empty()) {
            Gameplay::Data::ChessGameData record;
            record.targetGameMode = mode;
            record.fen = std::string(fen);
            record.moveIndex = -1;
            record.playerPerspective = perspective;
            Data::DataManager::gamesData().SetGame(record);
        }
        play->StartGame();
        // Both conditions count: the game must be marked as started and the start routine must
        // have ended. The result is false if that does not happen within the limit, so tests
        // should assert it.
        return harness.RunUntil([&] { return play->gameStarted() && !play->IsStartRunning(); }, 600);
    }

    // A finger on a square: the piece there, or the bare square; then lifted.
    void Tap(std::string_view name, bool lift = true) {
        const std::uint8_t display = Display(name);
        const std::uint8_t square = Sq(name);
        const TorvaneEngine::ChessBoard& position = play->board();
        if (position.boardPieces[square] != 0) {
            // Colour 1 is White: a piece on e2 is white when bit 52 of bitboards[1] is set. The
            // colour is read before the tap and used again for the release, so both events name
            // the same piece.
            const std::uint8_t colour = (position.bitboards[1] >> square) & 1U ? 1 : 0;
            board->TapPiece(display, colour);
            if (lift) board->ReleasePiece(display, colour);
        } else {
            board->TapSquare(display);
            if (lift) board->ReleaseSquare(display);
        }
    }

    // A tap on the move marker shown on that square; false when none is shown.
    bool TapMarker(std::string_view name) {
        Gameplay::Board::BoardMove* marker = board->MoveMarker(Display(name));
        if (marker == nullptr || !marker->IsDisplayed()) return false;
        marker->OnTap();
        // Also false when the move is still in the pipeline at the limit; after true the move has
        // been worked through.
        return harness.RunUntil([&] { return !play->IsMoveInPipeline(); }, 600);
    }

    bool MarkerShown(std::string_view name) const {
        const Gameplay::Board::BoardMove* marker = board->MoveMarker(Display(name));
        return marker != nullptr && marker->IsDisplayed();
    }
    SquareState StateAt(std::string_view name) const { return board->VisibleState(Display(name)); }

    // The placement and side fields of the game's FEN.
    std::string Position() const {
        const std::string& fen = play->boardFEN();
        // Cuts at the second blank: "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1" becomes
        // "4k3/8/8/8/8/8/4P3/4K3 w". Without a second blank the whole text is returned.
        return fen.substr(0, fen.find(' ', fen.find(' ') + 1));
    }

    // These pointers are null until SetUp and are not freed here; the components belong to scene
    // objects.
    Gameplay::TwoPlayers::OrientationController* orientation = nullptr;
    Gameplay::Board::BoardView view;
    Gameplay::Board::GameplayBoardRenderer* board = nullptr;
    GameplayGameController* play = nullptr;
};

} // namespace Torvane::Testing
