/*
 * Assembles a whole board from scene objects. BuildBoardView settles the environment and
 * resources, loads both piece skins into a shared context, and then creates the camera, the
 * renderer, the squares and an optional canvas with labels and a busy indicator. The helpers write
 * what they make into the renderer's fields, and SetUpBoard runs only after those fields are
 * filled. Squares are numbered in display order throughout, and positions come from BoardLayout in
 * world units, also for the canvas items, which are tied to world points by anchors.
 */
#include "game/gameplay/board/BoardView.h"

#include "game/data/manager/DataManager.h"
#include "game/data/settings/SettingsAssets.h"
#include "game/gameplay/board/BoardContext.h"
#include "game/gameplay/board/BoardLabelAnchor.h"
#include "game/gameplay/board/BoardObject.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/GameViewBoardRenderer.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/ui/components/CenterController.h"
#include "game/ui/components/LoadingIndicator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/Camera2D.h"
#include "platform/world/SpriteRenderer.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Board {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;

namespace {

constexpr Color BACKGROUND{0x1F / 255.0f, 0x1C / 255.0f, 0x2B / 255.0f, 1.0f};
constexpr Color LIGHT_SQUARE{0xEE / 255.0f, 0xDC / 255.0f, 0xC0 / 255.0f, 1.0f};
constexpr Color DARK_SQUARE{0xA9 / 255.0f, 0x78 / 255.0f, 0x4F / 255.0f, 1.0f};
constexpr float LABEL_FONT_SIZE = 30.0f;
constexpr float LABEL_BOX = 48.0f;
// Labels sit in the corner of their square, this far from its centre.
constexpr float LABEL_INSET = 0.74f;
constexpr int LOADING_DOTS = 3;
constexpr float LOADING_DOT_SIZE = 40.0f;

// Looks for resources in a fixed order: those given in the options, then the data manager's, then
// the settings file. The runtime is tested before Current() is called, so a board can also be
// built where no runtime is present.
Torvane::Data::BoardResources ResourcesFor(const BoardViewOptions& options) {
    if (options.resources) return *options.resources;
    if (Platform::Runtime::TryCurrent() != nullptr &&
        Platform::Runtime::Current().FindFirstObjectByType<Torvane::Data::DataManager>(true) != nullptr)
        return Torvane::Data::DataManager::boardResources();
    Torvane::Data::BoardResources resources;
    Torvane::Data::SettingsAssets::Load(Torvane::Data::SettingsAssets::BOARD_RESOURCES, resources);
    return resources;
}

// Returns a reference into the resources, or to a static empty string when the list for that
// colour is empty. BoardSprites turns the empty name into an empty sprite without a warning.
const std::string& SquareSprite(const Torvane::Data::BoardResources& res, int square) {
    static const std::string none;
    const auto& names = BoardLayout::IsLightSquare(square) ? res.whiteSquares() : res.blackSquares();
    if (names.empty()) return none;
    // A fixed scatter of the grain variants, the same on every board.
    const auto index =
        static_cast<std::size_t>((square * 7 + (square >> 3) * 3) % static_cast<int>(names.size()));
    // For square 9, a light one, the sum is 9 * 7 + 1 * 3 = 66; with four light variants that
    // picks number 2. The remainder keeps the index inside the list, whatever its length.
    return names[index];
}

void BuildSquares(GameObject& parent, BoardRenderer& renderer, BoardContext& context) {
    Platform::Scene& scene = parent.GetScene();
    for (int i = 0; i < 64; ++i) {
        GameObject& object = scene.CreateObject(fmt::format("[Square_{}]", i), &parent);
        // Square 0 lands at (-7, 7) and square 63 at (7, -7), the centres of the outermost squares
        // of a board 16 units wide.
        const Vector2 at = BoardLayout::SquareCentre(i);
        object.GetTransform().SetPosition({at.x, at.y, 0.0f});
        auto& sprite = object.AddComponent<Platform::SpriteRenderer>();
        sprite.SetSprite(context.sprites.Get(SquareSprite(context.resources, i)));
        // The collider is as large as the square, so neighbours meet at their edges and no gap in
        // the board misses a tap.
        object.AddComponent<Platform::BoxCollider2D>().SetSize({BoardLayout::SQUARE, BoardLayout::SQUARE});
        GameObject& indicator = scene.CreateObject("Indicator", &object);
        auto& mark = indicator.AddComponent<Platform::SpriteRenderer>();
        // Order 1 keeps the mark below the move dots at 2 and the pieces at 10.
        mark.SetSortingOrder(1);
        auto& square = object.AddComponent<BSquare>();
        square.m_renderer = &sprite;
        square.m_indicatorRenderer = &mark;
        // The place in m_squares is the display square number, so the loop index has to serve both
        // the position and the slot.
        renderer.m_squares[static_cast<std::size_t>(i)] = &square;
    }
}

// The label lives on a canvas while its square lives in the world, so a BoardLabelAnchor holds the
// world point. The box has a fixed size around centred anchors, and turned rotates it by half a
// circle for a reader at the top of the screen.
Platform::Label& MakeLabel(GameObject& canvas, std::string name, Vector3 world, Color color,
                           Platform::HorizontalAlignment h, bool turned) {
    GameObject& object = canvas.GetScene().CreateObject(std::move(name), &canvas);
    Platform::RectTransform& rect = Platform::EnsureRectTransform(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({LABEL_BOX, LABEL_BOX});
    if (turned) object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    auto& label = object.AddComponent<Platform::Label>();
    label.SetFontSize(LABEL_FONT_SIZE);
    label.SetAlignment(h, Platform::VerticalAlignment::Middle);
    label.SetColor(color);
    object.AddComponent<BoardLabelAnchor>().SetWorldPoint(world);
    return label;
}

// Letters along the bottom row and numbers down the left column; the two-player set sits on the opposite
// edges, turned to face the player at the top.
void BuildLabels(GameObject& canvas, BoardRenderer& renderer) {
    for (int i = 0; i < 8; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Letters run from left to right and numbers from bottom to top. For i = 0 the squares are
        // bottom 56, left 56, top 0 and right 63; for i = 7 they are 63, 0, 7 and 7.
        const int bottom = 56 + i;
        const int left = (7 - i) * 8;
        const int top = i;
        const int right = (7 - i) * 8 + 7;
        const auto colourOn = [](int square) {
            // A label takes the colour of the other kind of square to stand out. Square 56 has
            // column 0 and row 7, an odd sum, so it is dark and its labels are light.
            return BoardLayout::IsLightSquare(square) ? DARK_SQUARE : LIGHT_SQUARE;
        };
        const auto at = [](int square, float dx, float dy) {
            const Vector2 c = BoardLayout::SquareCentre(square);
            return Vector3{c.x + dx, c.y + dy, 0.0f};
        };
        // The letter goes to the lower right corner and the number to the upper left, so square 56
        // can hold both: its centre is (-7, -7), the letter is at (-6.26, -7.74) and the number at
        // (-7.74, -6.26).
        renderer.m_boardLetters[index] = Platform::Handle<Platform::Label>::From(
            MakeLabel(canvas, fmt::format("Letter_{}", i), at(bottom, LABEL_INSET, -LABEL_INSET),
                      colourOn(bottom), Platform::HorizontalAlignment::Center, false));
        renderer.m_boardNumbers[index] = Platform::Handle<Platform::Label>::From(
            MakeLabel(canvas, fmt::format("Number_{}", i), at(left, -LABEL_INSET, LABEL_INSET),
                      colourOn(left), Platform::HorizontalAlignment::Center, false));
        // The offsets change sign against the first set. Seen from the top of the screen, the
        // upper left corner is the lower right one, so the opposite player finds letters and
        // numbers in the familiar corners.
        renderer.m_boardLetters_twoPlayers[index] = Platform::Handle<Platform::Label>::From(
            MakeLabel(canvas, fmt::format("Letter_TwoPlayers_{}", i), at(top, -LABEL_INSET, LABEL_INSET),
                      colourOn(top), Platform::HorizontalAlignment::Center, true));
        renderer.m_boardNumbers_twoPlayers[index] = Platform::Handle<Platform::Label>::From(
            MakeLabel(canvas, fmt::format("Number_TwoPlayers_{}", i), at(right, LABEL_INSET, -LABEL_INSET),
                      colourOn(right), Platform::HorizontalAlignment::Center, true));
    }
}

// Builds a row of dots centred on the board and gives the indicator a handle to each dot's image.
// The frame is four dot sizes wide, which fits exactly three dots with half a dot between them.
void BuildLoadingIndicator(GameObject& canvas, BoardRenderer& renderer, BoardContext& context) {
    Platform::Scene& scene = canvas.GetScene();
    GameObject& object = scene.CreateObject("LoadingIndicator", &canvas);
    Platform::RectTransform& rect = Platform::EnsureRectTransform(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({LOADING_DOT_SIZE * 4.0f, LOADING_DOT_SIZE});
    object.AddComponent<BoardLabelAnchor>().SetWorldPoint({0.0f, 0.0f, 0.0f});
    auto& indicator = object.AddComponent<Utility::UI::LoadingIndicator>();
    const Platform::Sprite& dotSprite = context.sprites.Get("ui/fx/loading_dot");
    for (int i = 0; i < LOADING_DOTS; ++i) {
        GameObject& dotObject = scene.CreateObject(fmt::format("Dot_{}", i), &object);
        Platform::RectTransform& dotRect = Platform::EnsureRectTransform(dotObject);
        dotRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        dotRect.SetSizeDelta({LOADING_DOT_SIZE, LOADING_DOT_SIZE});
        // The dots sit at -60, 0 and 60. The 1.0 subtracted is the index of the middle dot, so it
        // has to change together with LOADING_DOTS, as does the width of the frame.
        dotRect.SetAnchoredPosition({(static_cast<float>(i) - 1.0f) * LOADING_DOT_SIZE * 1.5f, 0.0f});
        auto& dot = dotObject.AddComponent<Platform::Image>();
        dot.SetSprite(dotSprite);
        dot.SetColor({0xF2 / 255.0f, 0xC1 / 255.0f, 0x4E / 255.0f, 1.0f});
        indicator.m_icons.push_back(Platform::Handle<Platform::Image>::From(dot));
    }
    // The indicator starts switched off, so a new board does not look busy.
    indicator.SetEnable(false);
    renderer.m_loadingIndicator = Platform::Handle<Utility::UI::LoadingIndicator>::From(indicator);
}

GameObject& Child(GameObject& parent, std::string name) {
    return parent.GetScene().CreateObject(std::move(name), &parent);
}

} // namespace

// Makes one object that carries the sprite, two colliders and the effects, with the overlay on a
// child. The BoardPiece is added last, when the components it points to exist, and its pointers
// are filled here by hand.
BoardPiece& CreatePiece(GameObject& parent, BoardContext& context) {
    GameObject& object = Child(parent, "Piece");
    auto& sprite = object.AddComponent<Platform::SpriteRenderer>();
    sprite.SetSprite(context.sprites.Get(context.resources.pieceTemplate()));
    sprite.SetSortingOrder(10);
    auto& body = object.AddComponent<Platform::BoxCollider2D>();
    body.SetSize({BoardLayout::SQUARE, BoardLayout::SQUARE});
    // The tall pieces of the 3D skin also take a tap on their head, just above the square.
    auto& head = object.AddComponent<Platform::BoxCollider2D>();
    head.SetSize({BoardLayout::SQUARE * 0.5f, BoardLayout::SQUARE * 0.3f});
    // The head box is 1 unit wide and reaches from 0.9 to 1.5 above the piece's centre. It
    // overlaps the body box, whose top edge is at 1.0, so there is no dead strip between them.
    head.SetOffset({0.0f, BoardLayout::SQUARE * 0.6f});
    GameObject& overlayObject = Child(object, "Overlay");
    // Overlay and piece share sorting order 10, so the small step towards the camera decides that
    // the overlay is drawn in front.
    overlayObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.01f});
    auto& overlaySprite = overlayObject.AddComponent<Platform::SpriteRenderer>();
    overlaySprite.SetSortingOrder(10);
    auto& overlay = overlayObject.AddComponent<BoardPieceOverlay>();
    overlay.m_overlayRenderer = &overlaySprite;
    auto& vfx = object.AddComponent<BoardPieceVFX>();
    vfx.m_renderer = &sprite;
    auto& piece = object.AddComponent<BoardPiece>();
    piece.m_renderer = &sprite;
    piece.m_head_collider = &head;
    // The list holds both boxes for work on all colliders at once, while m_head_collider names the
    // head box for handling it alone.
    piece.m_colliders = {&body, &head};
    piece.m_overlay = &overlay;
    piece.m_vfx = &vfx;
    return piece;
}

BoardView BuildBoardView(Platform::Scene& scene, BoardViewOptions options) {
    // An environment in the options takes the place of the live one, which is then not asked for
    // at all.
    BoardEnvironment environment = options.environment ? *options.environment : BoardEnvironment::Live();
    auto context = BoardContext::Create(std::move(environment), ResourcesFor(options));
    BoardView view;

    if (options.camera) {
        GameObject& cameraObject = scene.CreateObject("Main Camera");
        // The camera stands at -10, farther out than the move markers at -4.5, so the board's
        // layers all lie before it.
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = cameraObject.AddComponent<Platform::Camera2D>();
        camera.SetOrthographicSize(BoardLayout::CAMERA_ORTHOGRAPHIC_SIZE);
        camera.SetBackgroundColor(BACKGROUND);
        view.camera = Platform::Handle<Platform::Camera2D>::From(camera);
    }

    GameObject& root = scene.CreateObject(options.name);
    view.root = root.GetHandle();
    GameObject& squares = Child(root, "Squares");
    GameObject& pieces = Child(root, "Pieces");
    GameObject& inactive = Child(root, "InactivePieces");

    BoardRenderer* renderer = nullptr;
    // The decorations' parents have to be in place before SetUpBoard: BuildDecorations gives up
    // when the moves or hints parent is null.
    if (options.gameplay) {
        auto& gameplay = root.AddComponent<GameplayBoardRenderer>();
        gameplay.m_movesParent = &Child(root, "Moves");
        gameplay.m_hintsParent = &Child(root, "Hints");
        gameplay.m_figuresParent_inactive = &Child(root, "FiguresInactive");
        // Captured-piece figures wait under this inactive parent, which keeps them out of sight
        // until a row takes them.
        gameplay.m_figuresParent_inactive->SetActive(false);
        const auto row = [&](std::string name, float y) {
            GameObject& rowObject = Child(root, std::move(name));
            rowObject.GetTransform().SetPosition({0.0f, y, 0.0f});
            auto& controller = rowObject.AddComponent<Utility::UI::CenterController>();
            controller.m_pivot = Child(rowObject, "Pivot").GetHandle();
            controller.m_parent = rowObject.GetHandle();
            controller.m_preferedDistance = BoardLayout::SQUARE * 0.8f;
            return Platform::Handle<Utility::UI::CenterController>::From(controller);
        };
        // The board's edge is 8 units from the centre, so the rows stand at 9.1 and -9.1, just
        // outside it.
        gameplay.m_figures_top = row("FiguresTop", 4.0f * BoardLayout::SQUARE + 1.1f);
        gameplay.m_figures_bottom = row("FiguresBottom", -4.0f * BoardLayout::SQUARE - 1.1f);
        view.gameplay = Platform::Handle<GameplayBoardRenderer>::From(gameplay);
        renderer = &gameplay;
    } else {
        renderer = &root.AddComponent<GameViewBoardRenderer>();
    }
    // The context goes in first because the renderer's later work reads sprites, resources and
    // settings from it.
    renderer->SetContext(context);
    renderer->m_piecesParent = &pieces;
    renderer->m_inactivePiecesParent = &inactive;
    BuildSquares(squares, *renderer, *context);

    if (options.canvas) {
        GameObject& canvasObject = scene.CreateObject(options.name + " Labels");
        auto& canvas = canvasObject.AddComponent<Platform::Canvas>();
        view.canvas = Platform::Handle<Platform::Canvas>::From(canvas);
        // The handle is empty for a plain board, which has no figures. For the play screen this
        // parent has to be known before the figures are built a frame later, or they get no count
        // labels.
        if (auto* gameplay = view.gameplay.Get()) gameplay->m_figureLabelsParent = canvasObject.GetHandle();
        BuildLabels(canvasObject, *renderer);
        BuildLoadingIndicator(canvasObject, *renderer, *context);
    }
    view.renderer = Platform::Handle<BoardRenderer>::From(*renderer);
    // Set-up comes after the squares, parents and labels, as it works on the fields filled above;
    // the label texts and the label mode follow once the board is set up.
    renderer->SetUpBoard();
    renderer->UpdateLabelTexts();
    renderer->SetLocalModeLabels(false);
    return view;
}

// Both skins are loaded at once, so the images for either are already in memory when the board
// changes its look.
std::shared_ptr<BoardContext> BoardContext::Create(BoardEnvironment environment,
                                                   Torvane::Data::BoardResources resources) {
    auto context = std::make_shared<BoardContext>();
    context->environment = std::move(environment);
    context->resources = std::move(resources);
    // The folder names are read from the context because the resources parameter has just been
    // moved from; the two moves therefore have to come before the skins.
    context->skin2D = context->sprites.LoadSkin(context->resources.skin2DPieces());
    context->skin3D = context->sprites.LoadSkin(context->resources.skin3DPieces());
    return context;
}

} // namespace Torvane::Gameplay::Board
