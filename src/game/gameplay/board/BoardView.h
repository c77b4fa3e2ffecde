#pragma once

#include "game/data/settings/BoardResources.h"
#include "game/gameplay/board/BoardEnvironment.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

#include <optional>
#include <string>

namespace Torvane::Platform {
class Camera2D;
class Canvas;
class GameObject;
class Scene;
} // namespace Torvane::Platform

namespace Torvane::Gameplay::Board {

class BoardRenderer;
class BoardPiece;
class GameplayBoardRenderer;
struct BoardContext;

// How to build a board view.
struct BoardViewOptions {
    // The play screen's board with its decorations (GameplayBoardRenderer), or the plain board of the
    // replay screen (GameViewBoardRenderer).
    bool gameplay = true;
    // Null reads the scene's live managers (BoardEnvironment::Live).
    std::optional<BoardEnvironment> environment;
    // None takes the data manager's when there is one, else assets/settings/board_resources.json.
    std::optional<Torvane::Data::BoardResources> resources;
    // A main camera framing the board across the width of a portrait screen.
    bool camera = true;
    // The coordinate labels and the busy indicator on a canvas of their own.
    bool canvas = true;
    std::string name = "Board";
};

// What BuildBoardView made; every handle reads empty once the board is gone.
struct BoardView {
    Platform::Handle<BoardRenderer> renderer;
    // Empty for a plain board.
    Platform::Handle<GameplayBoardRenderer> gameplay;
    Platform::Handle<Platform::GameObject> root;
    Platform::Handle<Platform::Camera2D> camera;
    Platform::Handle<Platform::Canvas> canvas;
};

// The board view's geometry: the board's centre is the world origin, a square is two units wide, display
// square 0 is at the top left.
struct BoardLayout {
    static constexpr float SQUARE = 2.0f;
    // The camera shows the board's width plus a 48-pixel margin on each side of a 1242-pixel screen.
    static constexpr float CAMERA_ORTHOGRAPHIC_SIZE = 16.0f * 1242.0f / 1146.0f * 2688.0f / 1242.0f / 2.0f;
    static constexpr Platform::Vector2 SquareCentre(int square) {
        return {(static_cast<float>(square & 7) - 3.5f) * SQUARE,
                (3.5f - static_cast<float>(square >> 3)) * SQUARE};
    }
    static constexpr bool IsLightSquare(int square) { return (((square & 7) + (square >> 3)) & 1) == 0; }
};

// Builds a whole board view in the scene: 64 squares in display order, the pool of 64 pieces, the labels,
// the busy indicator and the parents of pieces (and, for the play screen, of the decorations), all set up
// so that SetState may be called at once. The gameplay decorations appear one frame later.
BoardView BuildBoardView(Platform::Scene& scene, BoardViewOptions options = {});

// One piece object from the piece template under the parent, deactivated by its caller.
BoardPiece& CreatePiece(Platform::GameObject& parent, BoardContext& context);

} // namespace Torvane::Gameplay::Board
