/*
 * Builds the in-game screen in code and keeps its labels, buttons and board view in step with the
 * running game. Build lays out the widgets, BuildBoard creates the board in the scene, and Wire
 * subscribes once to the events of the controller, the lesson and the board, whose usual answer is
 * Refresh, which reads the state afresh. A finished game sets m_leaving, which closes undo, hint,
 * reset and back until the overview is opened or the path is dropped. Hint requests and the
 * end-of-game path remember the game epoch, so that a late answer cannot act on a newer game.
 */
#include "game/ui/screens/game/GameScreen.h"

#include "ai/AIController.h"
#include "game/ads/AdaptiveBannerScreenController.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/containers/RewardsData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/data/screens/GameScreenData.h"
#include "game/data/screens/OfflineMenuData.h"
#include "game/data/security/SafeInt.h"
#include "game/gameplay/ai/AIParameters.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/lessons/LessonPlay.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/rating/AppRatingManager.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/components/LoadingIndicator.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/game/GameEndTexts.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera2D.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torvane::UI {

namespace {

using Gameplay::GameMode;
using Gameplay::Common::GameplayGameController;
using Gameplay::Core::EndGameResult;

// The board's half height in design units: the board camera shows 16 world units of board across a
// portrait screen whose half height is CAMERA_ORTHOGRAPHIC_SIZE units, on the 2688-unit design height.
constexpr float BOARD_HALF =
    8.0f / Gameplay::Board::BoardLayout::CAMERA_ORTHOGRAPHIC_SIZE * Theme::Metrics::DESIGN_HEIGHT / 2.0f;
constexpr float ROW_HEIGHT = 140.0f;
// Distances from the column's centre. A row 140 high centred 221 beyond the board's edge covers
// 151 to 291 beyond it. The turn line is centred at 221 + 70 + 70 = 361, and being 100 high it
// starts at 311, 20 units above the top row.
constexpr float ROW_CENTRE = BOARD_HALF + 221.0f;
constexpr float TURN_CENTRE = ROW_CENTRE + ROW_HEIGHT / 2.0f + 70.0f;
constexpr float BUTTON_SIZE = 190.0f;
// The button row rests near the bottom edge, low enough that lifted above a banner (by at most the
// tablet's lift) it still clears the bottom player's row.
constexpr float BUTTON_ROW_BOTTOM = Theme::Spacing::MARGIN * 2;
constexpr float AVATAR_SIZE = 120.0f;
constexpr float LESSON_HEIGHT = 420.0f;

// A box placed from its parent's centre with y pointing up, so a negative y puts it below the
// board's middle.
Platform::RectLayoutSpec Centred(float width, float height, float y) {
    return Theme::At({0.5f, 0.5f}, {width, height}, {0.0f, y});
}

// Null while there is no gameplay manager, which lets the screen ask during start-up and teardown.
Gameplay::Core::GameController* PlayController() {
    return Gameplay::Core::GameplayManager::HasInstance()
               ? Gameplay::Core::GameplayManager::gameplayController()
               : nullptr;
}

bool AiSearching() {
    return TorvaneEngine::AI::AIController::IsBusy();
}

} // namespace

// Creates the widgets and stores handles to them. Texts that depend on the game start empty and
// are filled by Refresh and its helpers, which test the handles first, so a widget that is gone is
// skipped.
void GameScreen::Build() {
    using namespace Theme;
    Platform::GameObject& panel = screenObj()->GetGameObject();
    // No background: the board is drawn by the world camera under this canvas, and taps on it reach the
    // board's squares through the transparent panel.
    Platform::GameObject& column = Node(panel, "Column", Fill());
    column.AddComponent<ContentColumn>();

    // The top line: back, the mode's title (or the puzzle header) and the turn and check line.
    ThemedButton back = Theme::Button(
        column, "btn_back", {}, ButtonStyle::Icon,
        At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
           {Metrics::ICON_SIZE * 0.75f, -Metrics::HEADER_HEIGHT - 24.0f - Metrics::ICON_SIZE * 0.75f}),
        "ui/icons/back");
    // Click handlers are detached, whereas the subscriptions to the controller, the lesson and the
    // board are kept in m_subscriptions, so that OnDestroy can end them.
    back.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            ScreenGoBack();
        })
        .Detach();
    btn_back = Platform::Handle<Platform::Button>::From(*back.button);
    Platform::Label& title =
        Text(column, "m_label_title", {}, TextRole::ScreenTitle,
             TopBand(Metrics::ICON_SIZE * 1.5f, Metrics::HEADER_HEIGHT + 24.0f, Metrics::ICON_SIZE * 1.7f));
    title.SetAutoSize(true);
    title.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SCREEN_TITLE);
    m_label_title = Platform::Handle<Platform::Label>::From(title);
    Platform::Label& turn =
        Text(column, "m_label_turn", {}, TextRole::SectionTitle, Centred(1100.0f, 100.0f, TURN_CENTRE));
    turn.SetAutoSize(true);
    turn.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SECTION_TITLE);
    m_label_turn = Platform::Handle<Platform::Label>::From(turn);

    // The players' rows: avatar, name and what the player took, above and below the board.
    static constexpr std::array<const char*, 2> ROWS{"PlayerTop", "PlayerBottom"};
    // Index 0 is the row above the board and index 1 the row below. RefreshPlayers depends on this
    // order when it pairs the rows with colours, and so do TopPlayerText and BottomPlayerText.
    for (std::size_t i = 0; i < 2; ++i) {
        const float y = i == 0 ? ROW_CENTRE : -ROW_CENTRE;
        Platform::GameObject& row =
            Panel(column, ROWS[i], PanelStyle::Panel, Centred(1146.0f, ROW_HEIGHT, y)).GetGameObject();
        // The row is display only, so its background must not catch pointer hits.
        if (auto* image = row.GetComponent<Platform::Image>()) image->SetRaycastTarget(false);
        m_playerRows[i] = Platform::Handle<Platform::GameObject>::From(row);
        Platform::Image& avatar =
            Icon(row, "Avatar", "ui/avatars/avatar_0",
                 At({0.0f, 0.5f}, {AVATAR_SIZE, AVATAR_SIZE}, {Spacing::GAP + AVATAR_SIZE / 2, 0.0f}),
                 Platform::Color::White());
        m_playerAvatars[i] = Platform::Handle<Platform::Image>::From(avatar);
        // The name starts after the avatar with a gap on either side of it, and stops 360 units
        // short of the right edge, the side that holds the detail label.
        Platform::RectLayoutSpec namePlace = Fill();
        Platform::SetOffsetMin(namePlace, {AVATAR_SIZE + Spacing::GAP * 2, 0.0f});
        Platform::SetOffsetMax(namePlace, {-360.0f, 0.0f});
        Platform::Label& name =
            Text(row, "Name", {}, TextRole::Body, namePlace, Platform::HorizontalAlignment::Left);
        name.SetAutoSize(true);
        name.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
        m_playerNames[i] = Platform::Handle<Platform::Label>::From(name);
        Platform::Label& detail = Text(row, "Detail", {}, TextRole::Caption,
                                       At({1.0f, 0.5f}, {340.0f, ROW_HEIGHT}, {-170.0f - Spacing::GAP, 0.0f}),
                                       Platform::HorizontalAlignment::Right);
        detail.SetColor(Palette::TEXT_SECONDARY);
        m_playerDetails[i] = Platform::Handle<Platform::Label>::From(detail);
    }

    // The button row of the ordinary modes: reset, undo, captured pieces, hint with its counter. It sits
    // in the bottom bar, which the banner controller lifts above the banner.
    Platform::GameObject& bar =
        Ads::AdaptiveBannerScreenController::AttachBar(panel, column, m_bannerController);
    Platform::GameObject& buttons =
        Node(bar, "m_layout_default",
             Theme::At({0.5f, 0.0f}, {1146.0f, BUTTON_SIZE}, {0.0f, BUTTON_ROW_BOTTOM + BUTTON_SIZE / 2}));
    m_layout_default = Platform::Handle<Platform::GameObject>::From(buttons);
    struct Spec {
        const char* name;
        const char* icon;
        float x;
        Platform::Handle<Platform::Button>* slot;
    };
    // The centres lie 286 units apart, so buttons 190 wide leave gaps of 96, and the outer edges
    // at 429 + 95 = 524 stay inside the row's half width of 573. The slot pointers let the loop
    // below fill the member handles.
    const std::array<Spec, 4> specs{{
        {"btn_reset", "ui/icons/reset", -429.0f, &btn_reset},
        {"btn_undo", "ui/icons/undo", -143.0f, &btn_undo},
        {"btn_pieces", "ui/icons/trophy", 143.0f, &btn_pieces},
        {"btn_hint", "ui/icons/hint", 429.0f, &btn_hint},
    }};
    for (const Spec& spec : specs) {
        Platform::GameObject* parent = &buttons;
        // Undo gets a section of its own around it, so that Refresh can hide the section for
        // puzzles separately from switching the button's interactable state.
        if (std::string_view(spec.name) == "btn_undo") {
            Platform::GameObject& section = Node(
                buttons, "btn_section_undo", At({0.5f, 0.5f}, {BUTTON_SIZE, BUTTON_SIZE}, {spec.x, 0.0f}));
            btn_section_undo = Platform::Handle<Platform::GameObject>::From(section);
            parent = &section;
        }
        // The undo section already carries the x offset, so its button just fills it; adding the
        // offset again would move the button twice as far.
        const Platform::RectLayoutSpec place =
            parent == &buttons ? At({0.5f, 0.5f}, {BUTTON_SIZE, BUTTON_SIZE}, {spec.x, 0.0f}) : Fill();
        ThemedButton button = Theme::Button(*parent, spec.name, {}, ButtonStyle::Secondary, place, spec.icon);
        *spec.slot = Platform::Handle<Platform::Button>::From(*button.button);
    }
    // The handlers are attached after the loop because the member handles are empty until it has
    // run.
    btn_reset->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Reset (Gameplay)");
            if (ScreenManager* screens = Screens()) screens->ShowScreen(ScreenType::ResetGameDialog);
        })
        .Detach();
    btn_undo->ev_OnClick
        .Subscribe([this] {
            GameplayGameController* controller = Controller();
            // Tested here as well as through the interactable flag, so that a click during the
            // end-of-game delay cannot change the finished game.
            if (controller == nullptr || m_leaving) return;
            Context().PlaySound(Audio::SoundType::Tap);
            // The position is recorded before UndoTurn, so the breadcrumb shows the board the user
            // took the move back from.
            Context().Breadcrumb("Tap: Undo (Gameplay) | Board: " + controller->boardFEN());
            if (auto* board = controller->boardRenderer()) board->HideHintMoveGraphic(false);
            controller->UndoTurn();
            Refresh();
        })
        .Detach();
    btn_pieces->ev_OnClick
        .Subscribe([this] {
            GameplayGameController* controller = Controller();
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Pieces (Gameplay) | Board: " +
                                 (controller != nullptr ? controller->boardFEN() : std::string()));
            // This switches just the captured-material text, so refreshing the player rows is
            // enough. When nothing is captured, Refresh sets the flag back to open, and the first
            // capture is then shown without a tap.
            m_traysOpen = !m_traysOpen;
            RefreshPlayers();
        })
        .Detach();
    btn_hint->ev_OnClick
        .Subscribe([this] {
            GameplayGameController* controller = Controller();
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Hint (Gameplay) | Board: " +
                                 (controller != nullptr ? controller->boardFEN() : std::string()));
            RequestHint();
        })
        .Detach();
    // The hint counter badge on the hint button's corner, and the busy dots while a hint is computed.
    Platform::GameObject& badge = Panel(buttons, "m_availableHintsContainer", PanelStyle::Chip,
                                        At({0.5f, 0.5f}, {96.0f, 72.0f}, {429.0f + 70.0f, 70.0f}))
                                      .GetGameObject();
    // The badge covers x from 451 to 547 and the hint button x from 334 to 524, so they overlap;
    // without this a tap on the shared corner would hit the badge and not the button.
    if (auto* image = badge.GetComponent<Platform::Image>()) image->SetRaycastTarget(false);
    m_availableHintsContainer = Platform::Handle<Platform::GameObject>::From(badge);
    Platform::Label& hints = Text(badge, "m_availableHintsLabel", "0", TextRole::Counter, Fill());
    hints.SetColor(Palette::GOLD);
    m_availableHintsLabel = Platform::Handle<Platform::Label>::From(hints);
    // The button's lower edge is at -95 and the dots are centred at -135 with a height of 60, so
    // they begin 10 units below it.
    Platform::GameObject& dots =
        Node(buttons, "loadingIndicator",
             At({0.5f, 0.5f}, {BUTTON_SIZE, 60.0f}, {429.0f, -BUTTON_SIZE / 2 - 40.0f}));
    loadingIndicator = Platform::Handle<Utility::UI::LoadingIndicator>::From(
        dots.AddComponent<Utility::UI::LoadingIndicator>());

    // The lesson panel: title, the current instruction and the next-step button.
    Platform::GameObject& lesson =
        Panel(column, "m_layout_tutorial", PanelStyle::Panel,
              Centred(1146.0f, LESSON_HEIGHT, -(BOARD_HALF + 40.0f + LESSON_HEIGHT / 2.0f)))
            .GetGameObject();
    m_layout_tutorial = Platform::Handle<Platform::GameObject>::From(lesson);
    Platform::Label& lessonTitle = Text(lesson, "m_label_tutorial_title", {}, TextRole::SectionTitle,
                                        TopBand(80.0f, Spacing::GAP, Spacing::MARGIN));
    lessonTitle.SetAutoSize(true);
    lessonTitle.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SECTION_TITLE);
    m_label_tutorial_title = Platform::Handle<Platform::Label>::From(lessonTitle);
    Platform::RectLayoutSpec body = Fill();
    // The right inset of the button size plus a margin keeps that side for the next-step button,
    // which is 190 x 0.8 = 152 units wide. The top inset keeps the 80-unit title band free.
    Platform::SetOffsetMin(body, {Spacing::MARGIN, Spacing::GAP});
    Platform::SetOffsetMax(body, {-(BUTTON_SIZE + Spacing::MARGIN), -(80.0f + Spacing::GAP)});
    Platform::Label& description = Text(lesson, "m_label_tutorial_description", {}, TextRole::Body, body,
                                        Platform::HorizontalAlignment::Left);
    description.SetWordWrap(true);
    description.SetAutoSize(true);
    description.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    m_label_tutorial_description = Platform::Handle<Platform::Label>::From(description);
    ThemedButton next =
        Theme::Button(lesson, "btn_tutorial_next_step", {}, ButtonStyle::Primary,
                      At({1.0f, 0.0f}, {BUTTON_SIZE * 0.8f, BUTTON_SIZE * 0.8f},
                         {-(BUTTON_SIZE * 0.4f + Spacing::GAP), BUTTON_SIZE * 0.4f + Spacing::GAP}),
                      "ui/icons/chevron_right");
    btn_tutorial_next_step = Platform::Handle<Platform::Button>::From(*next.button);
    next.button->ev_OnClick
        .Subscribe([this] {
            GameplayGameController* controller = Controller();
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Tutorial - next (Gameplay) | Board: " +
                                 (controller != nullptr ? controller->boardFEN() : std::string()));
            // The lesson shows its next step and runs its board events; "next" never passes the last step.
            if (Gameplay::Lessons::LessonPlay* lessonPlay = Gameplay::Lessons::LessonPlay::Instance())
                lessonPlay->Next();
            // Shows the state right after Next. A step that reports itself through ev_OnStepShown
            // brings one more refresh on the next frame, when its run is over.
            Refresh();
        })
        .Detach();
    // Hidden until FirstDisplayOfGame chooses between this panel and the button row by the game's
    // mode.
    lesson.SetActive(false);
}

// Wire does nothing lasting here if the controller does not exist yet; Start and Display call it
// again.
void GameScreen::Init() {
    BuildBoard();
    Wire();
}

// Can be called repeatedly: a live board root ends the call at once. Init and Wire both rely on
// that, since either may come first.
void GameScreen::BuildBoard() {
    if (m_board.root.Get() != nullptr) return;
    // The board, in the same scene, framed by its own camera; drawn only while this screen is shown. It is
    // built once the scene's managers are awake, so that it takes the data manager's board resources.
    Gameplay::Board::BoardViewOptions options;
    options.name = "GameBoard";
    m_board = Gameplay::Board::BuildBoardView(GetGameObject().GetScene(), std::move(options));
    // The new board would be drawn over other screens' time, so it stays dark until Display turns
    // it on.
    ShowBoard(false);
}

void GameScreen::Start() {
    ScreenBase::Start();
    Wire();
    m_languageChanged = Context().OnLanguageChanged([this] {
        // A language change while the game is not in the stack needs no work, because Display
        // refreshes the texts when the screen comes back.
        if (IsValid()) Refresh();
    });
    if (Data::DataManager::HasInstance())
        m_hintsUpdated = Data::DataManager::userData().Inventory().OnHintsUpdated.Subscribe(
            [this](std::int32_t change) { OnHintsUpdated(change); });
}

// The handlers capture this screen, so they are removed before the base class tears it down; an
// event raised afterwards would otherwise call into a dead object.
void GameScreen::OnDestroy() {
    m_subscriptions.clear();
    m_hintsUpdated.Unsubscribe();
    m_languageChanged.Unsubscribe();
    ScreenBase::OnDestroy();
}

// Null when there is no manager, no controller, or a controller of another kind. Callers have to
// test the result each time, as they look it up anew and do not store it.
GameplayGameController* GameScreen::Controller() const {
    Gameplay::Core::GameController* controller = PlayController();
    return controller != nullptr ? controller->OfType<GameplayGameController>() : nullptr;
}

Gameplay::GameMode GameScreen::Mode() const {
    return Gameplay::Core::GameplayManager::HasInstance()
               ? Gameplay::Core::GameplayManager::Instance()->selectedGameMode()
               : GameMode::None;
}

// Identifies the running game for delayed work: a value taken at the start, say 4, that no longer
// matches the current 5 means the work belongs to an earlier game. Without a controller it is 0.
std::uint64_t GameScreen::GameEpoch() const {
    const GameplayGameController* controller = Controller();
    return controller != nullptr ? controller->CurrentTicket().gameEpoch : 0;
}

// Connects the screen to the game once. The flag is set after the controller is found, so an early
// call leaves it clear and a later one can finish the job, while a call after success cannot
// subscribe a second time and double every reaction.
void GameScreen::Wire() {
    if (m_wired) return;
    BuildBoard();
    GameplayGameController* controller = Controller();
    if (controller == nullptr) return;
    m_wired = true;
    // The controller works with the view through this handle, which is why BuildBoard has to come
    // first.
    controller->SetBoardRenderer(m_board.gameplay);
    const auto refresh = [this] {
        if (IsValid()) Refresh();
    };
    // No validity test is needed in this handler, because OnGameFinished makes it itself.
    m_subscriptions.push_back(controller->ev_OnGameFinished.Subscribe(
        [this](const EndGameResult& result) { OnGameFinished(result); }));
    // A hint belongs to the position it was asked for, so its mark is removed when the turn
    // passes, before the refresh reads IsHintDisplaying to decide on the hint button.
    m_subscriptions.push_back(controller->ev_OnTurnChanged.Subscribe([this](std::uint8_t, std::uint8_t) {
        if (!IsValid()) return;
        if (GameplayGameController* live = Controller())
            if (auto* board = live->boardRenderer()) board->HideHintMoveGraphic(true);
        Refresh();
    }));
    m_subscriptions.push_back(controller->ev_OnGameUndo.Subscribe([refresh](std::uint16_t) { refresh(); }));
    m_subscriptions.push_back(controller->ev_OnGameStart.Subscribe(refresh));
    if (Gameplay::Lessons::LessonPlay* lessonPlay = Gameplay::Lessons::LessonPlay::Instance())
        // The step is raised from inside its own run: "next" opens once the run is over, on the next frame.
        m_subscriptions.push_back(
            lessonPlay->ev_OnStepShown.Subscribe([this, refresh](int) { Invoke(0.0, refresh); }));
    // The hint state is cleared even when the screen is not displayed. If hintsRunning stayed set
    // after a stopped game, Refresh would keep the hint button closed in the next one.
    m_subscriptions.push_back(controller->ev_OnGameStop.Subscribe([this] {
        hintsRunning = false;
        ShowHintLoading(false);
        if (IsValid()) Refresh();
    }));
    if (Gameplay::Board::GameplayBoardRenderer* board = m_board.gameplay.Get()) {
        m_subscriptions.push_back(board->ev_OnPromotionRequested.Subscribe(
            [this](const std::vector<std::uint16_t>& moves, std::uint8_t colour) {
                OnPromotionRequested(moves, colour);
            }));
        m_subscriptions.push_back(board->ev_OnSquareTap.Subscribe([refresh](std::uint8_t) { refresh(); }));
        // The hint mark goes away when the tapped piece has moves to show; a tap on a piece
        // without moves leaves the hint in place.
        m_subscriptions.push_back(board->ev_OnPieceTap.Subscribe([this](std::uint8_t square, std::uint8_t) {
            if (!IsValid()) return;
            GameplayGameController* live = Controller();
            bool isOpponent = false;
            if (live != nullptr && live->HasMoves(square, isOpponent))
                if (auto* renderer = live->boardRenderer()) renderer->HideHintMoveGraphic(true);
            Refresh();
        }));
    }
}

// True while the managers exist and Game or Settings is anywhere in the stack, not just on top. A
// dialog opened over the game therefore does not stop the updates beneath it.
bool GameScreen::IsValid() const {
    const ScreenManager* screens = Screens();
    if (screens == nullptr || !Gameplay::Core::GameplayManager::HasInstance() ||
        !Data::DataManager::HasInstance())
        return false;
    return screens->isDisplayingScreen(ScreenType::Game, false) ||
           screens->isDisplayingScreen(ScreenType::Settings, false);
}

// The board is not a child of this screen's panel, so hiding the panel does not hide it. Its
// camera and its canvas are switched together.
void GameScreen::ShowBoard(bool show) {
    if (Platform::Camera2D* camera = m_board.camera.Get()) camera->SetEnabled(show);
    if (Platform::Canvas* canvas = m_board.canvas.Get()) canvas->SetEnabled(show);
}

// The cast yields null both for a missing header and for one of another type, and the call is then
// skipped.
void GameScreen::SetHeaderStats(bool enable) {
    if (ScreenManager* screens = Screens())
        if (auto* header = dynamic_cast<HeaderScreen*>(screens->headerScreen()))
            header->SetStatsEnabled(enable);
}

// Shows or hides the screen together with its board and the header's stats. Hiding clears the
// marks for moves and hints and returns early, while showing restores them from the controller and
// the board, runs the once-per-game steps and refreshes.
void GameScreen::Display(bool display, bool forced) {
    // A further chance to connect if no controller existed at Init or Start; the rest of the
    // method works with null if there is still none.
    Wire();
    ScreenBase::Display(display, forced);
    GameplayGameController* controller = Controller();
    Gameplay::Board::GameplayBoardRenderer* board = m_board.gameplay.Get();
    if (!display) {
        if (board != nullptr) {
            board->HideMoves();
            board->HideHintMoveGraphic(false);
        }
        ShowBoard(false);
        SetHeaderStats(false);
        return;
    }
    ShowBoard(true);
    SetHeaderStats(true);
    ApplyDirection(Context().RightToLeft());
    if (controller != nullptr) controller->DisplayPieceMovesIfAvailable();
    if (board != nullptr) board->ShowHintMoveIfAny();
    if (Platform::GameObject* badge = m_availableHintsContainer.Get()) badge->SetActive(true);
    FirstDisplayOfGame();
    if (Ads::AdaptiveBannerScreenController* banner = m_bannerController.Get()) banner->Refresh();
    // A second pass on the next frame, when the screen stack has taken in this display; the direct
    // Refresh below fills the screen without waiting for it. RefreshButtonsLayout then hides the
    // hint badge again if this is a lesson.
    Invoke(0.0, [this] {
        if (IsValid()) {
            Refresh();
            RefreshButtonsLayout();
        }
    });
    Refresh();
}

// Runs the steps that belong to the first display of a new game. The request flag is cleared at
// once, so coming back to the same game from another screen offers no second reward and does not
// count another game played.
void GameScreen::FirstDisplayOfGame() {
    Data::GameScreenData* record = Context().records.gameScreen;
    if (record == nullptr || !record->InitialRefreshRequested) return;
    record->InitialRefreshRequested = false;
    const GameMode mode = Mode();
    int opened = 0;
    ScreenManager* screens = Screens();
    // Queues a dialog if it is registered. The counter spaces them by a frame's time: with a frame
    // of 16 ms the first opens after 16 ms and the second after 32 ms, on top of the first. A
    // dialog that is not registered takes no slot.
    const auto openLater = [&](ScreenType type) {
        if (screens == nullptr || screens->GetScreenRef(type) == nullptr) return;
        ++opened;
        // The type is captured by value because the enclosing locals are gone when this runs. The
        // screen manager is looked up again, and nothing opens if the game was left in between.
        Invoke(GetRuntime().GetTime().UnscaledDeltaTime() * opened, [this, type] {
            if (ScreenManager* live = Screens(); live != nullptr && IsValid()) live->ShowScreen(type);
        });
    };
    // 1. A puzzle opens with its overview, unless the stored puzzle is already finished.
    if (mode == GameMode::Puzzles) {
        GameplayGameController* controller = Controller();
        // With no controller the puzzle counts as unfinished, so the overview still opens.
        const bool finished = controller != nullptr && controller->currentGameResult().GameFinished();
        if (!finished) openLater(ScreenType::PuzzleOverviewDialog);
    }
    // 2. No hint left over from the previous game.
    if (auto* board = m_board.gameplay.Get()) board->HideHintMoveGraphic(true);
    // 3. The free-hint offer, never on a game resumed at start-up.
    if (record->RewardOfferAllowedOnDisplay && !record->IsLoadedGame &&
        Rewards::RewardsManager::HasInstance() &&
        Rewards::RewardsManager::Instance()->CanGetReward(Data::GameItemType::HINT))
        openLater(ScreenType::RewardOffer);
    // 4.
    record->RewardOfferAllowedOnDisplay = false;
    // 5. The lesson panel or the button row.
    const bool lesson = mode == GameMode::LearningLessons;
    // Exactly one of the two is shown. The choice is made here once, as the mode does not change
    // on a later display of the same game.
    if (Platform::GameObject* panel = m_layout_tutorial.Get()) panel->SetActive(lesson);
    if (Platform::GameObject* row = m_layout_default.Get()) row->SetActive(!lesson);
    // In lessons RefreshLesson sets this from the lesson's lock, so the board is opened here for
    // the other modes.
    if (!lesson)
        if (auto* board = m_board.renderer.Get()) board->Interactable = true;
    // 6. and 7. One game more on the player's record.
    if (Data::DataManager::HasInstance()) {
        Data::UserData& user = Data::DataManager::userData();
        user.Stats().RegisterGamePlayed();
        user.Save();
        // An equality, not a minimum, so a count of 2 or 4 leaves no breadcrumb.
        if (mode == GameMode::HumanVSAI && user.Stats().initialGamesPlayed.GetValue() == 3)
            Context().Breadcrumb("Attribution: UnlockedAchievement");
    }
}

void GameScreen::RefreshButtonsLayout() {
    // The rows are placed by anchors, so there is no layout pass to run; the hint badge follows its button.
    if (Platform::GameObject* badge = m_availableHintsContainer.Get())
        badge->SetActive(Mode() != GameMode::LearningLessons);
}

// Goes through the handle so that callers need not test for a button that is gone.
void GameScreen::SetInteractable(Platform::Handle<Platform::Button>& button, bool interactable) {
    if (Platform::Button* live = button.Get()) live->SetInteractable(interactable);
}

Ads::AdaptiveBannerScreenController* GameScreen::BannerController() const {
    return m_bannerController.Get();
}

// Brings the whole screen in line with the current game. It reads state and does not advance the
// game, so handlers may call it as often as they like, and it copes with a missing controller or
// board. The captures are read before the player rows are drawn, since they can reset the tray
// flag used there.
void GameScreen::Refresh() {
    // The bar follows the banner: the reward offer over the game or a change of mode takes it away.
    if (Ads::AdaptiveBannerScreenController* banner = m_bannerController.Get()) banner->Refresh();
    if (!Gameplay::Core::GameplayManager::HasInstance()) return;
    GameplayGameController* controller = Controller();
    const GameMode mode = Mode();
    // 1. The hint count.
    if (!is_tweeningHints)
        if (Platform::Label* label = m_availableHintsLabel.Get()) label->SetText(HintCountText());
    // 2. and 3. Undo.
    if (Platform::GameObject* section = btn_section_undo.Get()) section->SetActive(mode != GameMode::Puzzles);
    Gameplay::Board::GameplayBoardRenderer* board = m_board.gameplay.Get();
    // With no controller white is taken as the bottom side, and ownTurn is false whatever the side
    // to move.
    const std::uint8_t perspective = controller != nullptr ? controller->perspective() : 1;
    const bool ownTurn = controller != nullptr && controller->sideToMove() == perspective;
    // Two players may take back a move on either turn. Against the computer and in puzzles it has
    // to be the user's turn and the history index must not be 0. Lessons leave the button as it
    // is.
    if (controller != nullptr) {
        if (mode == GameMode::HumanVSHuman)
            SetInteractable(btn_undo, controller->canUndo() && !m_leaving);
        else if (mode == GameMode::HumanVSAI || mode == GameMode::Puzzles)
            SetInteractable(btn_undo, ownTurn && controller->canUndo() && controller->historyIndex() != 0 &&
                                          !m_leaving);
    }
    // 4. The lesson.
    if (mode == GameMode::LearningLessons) RefreshLesson();
    // 5. Captured pieces.
    const bool captures = board != nullptr && !board->GetCaptures().empty();
    SetInteractable(btn_pieces, captures);
    // 6. The hint.
    const bool hintOpen = controller != nullptr && (ownTurn || mode == GameMode::HumanVSHuman) &&
                          !hintsRunning && !AiSearching() &&
                          (board == nullptr || !board->IsHintDisplaying()) && controller->gameStarted() &&
                          !controller->currentGameResult().GameFinished() && !m_leaving;
    // A hint needs a started, unfinished game with the user to move; two players get one on either
    // turn. A running request, a busy search, a hint already on the board or the way out of the
    // game closes the button.
    SetInteractable(btn_hint, hintOpen);
    SetInteractable(btn_reset, controller != nullptr && controller->gameStarted() && !m_leaving);
    // 7. No captures, no trays.
    if (!captures) m_traysOpen = true;
    if (controller != nullptr) RefreshTurn(*controller);
    RefreshPlayers();
}

// Writes the title by mode and then the line that tells whose turn it is. A finished game takes
// precedence over the mode, so "game_over" replaces the turn in all of them.
void GameScreen::RefreshTurn(GameplayGameController& controller) {
    const GameMode mode = Mode();
    std::string title;
    switch (mode) {
    case GameMode::HumanVSHuman: title = Localized("game_title_two_players"); break;
    case GameMode::HumanVSAI: title = Localized("game_title_computer"); break;
    case GameMode::Puzzles:
        if (Gameplay::Puzzles::PuzzlesManager::HasInstance()) {
            const auto& puzzle = Gameplay::Puzzles::PuzzlesManager::Instance()->selectedPuzzle();
            // The rating follows the localized word, so a puzzle rated 1450 reads as that word, a
            // blank and 1450.
            title = fmt::format("{} {}", Localized("game_title_puzzle"), puzzle.rating);
        } else {
            title = Localized("game_title_puzzle");
        }
        break;
    case GameMode::LearningLessons: title = Localized("game_title_lesson"); break;
    case GameMode::None: break;
    }
    if (Platform::Label* label = m_label_title.Get()) label->SetText(title);

    std::string turn;
    const bool white = controller.sideToMove() == 1;
    if (controller.currentGameResult().GameFinished()) {
        turn = Localized("game_over");
    } else if (mode == GameMode::HumanVSHuman) {
        turn = Localized(white ? "turn_white" : "turn_black");
    } else if (mode == GameMode::HumanVSAI) {
        turn =
            Localized(controller.sideToMove() == controller.perspective() ? "turn_yours" : "turn_computer");
    } else if (mode == GameMode::Puzzles) {
        turn = Localized(white ? "puzzle_white_to_move" : "puzzle_black_to_move");
    }
    // A mated king is still attacked when the game is over, so the finished test keeps the check
    // notice from standing beside the game-over text.
    const bool check =
        !controller.GetCheckingSquares().empty() && !controller.currentGameResult().GameFinished();
    // Lessons have no turn text, so a check stands there alone; in the other modes it is added
    // after a dot, as in the text for "turn_white", the dot, and the text for "check_exclamation".
    if (check)
        turn = turn.empty() ? Localized("check_exclamation") : turn + " · " + Localized("check_exclamation");
    if (Platform::Label* label = m_label_turn.Get()) {
        label->SetText(turn);
        label->SetColor(check ? Theme::Palette::NEGATIVE : Theme::Palette::TEXT_PRIMARY);
    }
}

// Fills the two rows with name, picture, captured material and the mark for the side to move. It
// works from the controller and the board alone, so the pieces button can call it without a full
// Refresh.
void GameScreen::RefreshPlayers() {
    GameplayGameController* controller = Controller();
    const GameMode mode = Mode();
    Gameplay::Board::GameplayBoardRenderer* board = m_board.gameplay.Get();
    const std::uint8_t bottom = controller != nullptr ? controller->perspective() : 1;
    // Top row first. Perspective 1 gives {0, 1}, black above and white below; perspective 0 gives
    // {1, 0}, which turns the rows round together with the board.
    const std::uint8_t colours[2] = {static_cast<std::uint8_t>(1 - bottom), bottom};
    std::string avatar;
    if (Data::DataManager::HasInstance())
        avatar = Data::DataManager::uiResources().Avatar(Data::GamePreferences::AvatarIndex());
    for (std::size_t i = 0; i < 2; ++i) {
        const std::uint8_t colour = colours[i];
        std::string name;
        std::string picture = avatar;
        bool shown = true;
        switch (mode) {
        case GameMode::HumanVSHuman: name = Localized(colour == 1 ? "player_white" : "player_black"); break;
        case GameMode::HumanVSAI:
            if (controller != nullptr && colour == controller->perspective()) {
                name = Localized("player_you");
            } else {
                // The stored index is capped at the last level before it is used to look up the
                // name, and the shown number is one higher, so index 0 reads as level 1. Without a
                // record the first level is shown.
                const int level =
                    Context().records.offlineMenu != nullptr
                        ? std::min<int>(Context().records.offlineMenu->selectedDifficultyIndex,
                                        static_cast<int>(Gameplay::AI::AIParameters::LEVEL_COUNT) - 1)
                        : 0;
                name = fmt::format("{} {} - {}", Localized("player_computer"), level + 1,
                                   Localized(Gameplay::AI::AIParameters::LevelAt(level).levelName));
                picture = "ui/icons/computer";
            }
            break;
        default:
            // Puzzles and lessons have no named opponent, so the bottom row alone is shown.
            shown = i == 1;
            name = Localized("player_you");
            break;
        }
        if (Platform::GameObject* row = m_playerRows[i].Get()) row->SetActive(shown);
        if (Platform::Label* label = m_playerNames[i].Get()) label->SetText(name);
        // An empty picture name leaves the sprite that is already there.
        if (Platform::Image* image = m_playerAvatars[i].Get(); image != nullptr && !picture.empty())
            image->SetSprite(Theme::UiSprite(picture));
        // The material the player took: the sum of the men of the other colour off the board.
        int taken = 0;
        int count = 0;
        if (board != nullptr)
            for (const Gameplay::Core::CapturedPiece& piece : board->GetCaptures()) {
                if (piece.playerColor == colour) continue;
                static constexpr std::array<int, 8> VALUE{0, 0, 1, 3, 3, 5, 9, 0};
                // The mask keeps the index within the eight entries of the table. Taking a piece
                // of type 6 and one of type 2 adds 9 + 1, which is shown as x2 (+10).
                taken += VALUE[piece.pieceType & 7];
                ++count;
            }
        std::string detail;
        // Closed trays or no captures leave the text empty, which also clears what an earlier
        // refresh wrote.
        if (count > 0 && m_traysOpen)
            detail = fmt::format("{} x{} (+{})", Localized("captured_pieces"), count, taken);
        const bool inTurn = controller != nullptr && controller->gameStarted() &&
                            controller->sideToMove() == colour &&
                            !controller->currentGameResult().GameFinished();
        if (Platform::Label* label = m_playerDetails[i].Get()) label->SetText(detail);
        if (Platform::Label* label = m_playerNames[i].Get())
            label->SetColor(inTurn ? Theme::Palette::GOLD : Theme::Palette::TEXT_PRIMARY);
    }
}

void GameScreen::RefreshLesson() {
    // The lesson runs its own steps (hand mark, restrictions, the opponent's scripted move); the screen shows
    // the step and opens "next" and the board as the lesson says.
    const Gameplay::Lessons::LessonPlay* lessonPlay = Gameplay::Lessons::LessonPlay::Instance();
    // Without a lesson or its steps the panel keeps its present texts, and the next button and the
    // board stay as they are.
    if (lessonPlay == nullptr || lessonPlay->StepCount() == 0) return;
    if (Platform::Label* title = m_label_tutorial_title.Get())
        title->SetText(Localized(lessonPlay->TitleKey()));
    if (Platform::Label* text = m_label_tutorial_description.Get())
        text->SetText(lessonPlay->InstructionKey().empty() ? std::string()
                                                           : Localized(lessonPlay->InstructionKey()));
    SetInteractable(btn_tutorial_next_step, lessonPlay->CanGoNext());
    if (auto* board = m_board.renderer.Get()) board->Interactable = !lessonPlay->BoardLocked();
}

// Falls back to "0" while there is no data manager to ask.
std::string GameScreen::HintCountText() const {
    if (!Data::DataManager::HasInstance()) return "0";
    return std::to_string(Data::DataManager::userData().Inventory().Hints().GetValue());
}

void GameScreen::ShowHintLoading(bool loading) {
    if (Utility::UI::LoadingIndicator* dots = loadingIndicator.Get()) dots->SetEnable(loading);
}

// Takes one hint from the inventory and saves at once, so the payment survives a restart. The
// count stops at zero: 3 becomes 2, and 0 stays 0. Callers pay after DisplayHintMove has
// succeeded. The refresh waits for the next frame.
void GameScreen::PayHint() {
    if (!Data::DataManager::HasInstance()) return;
    Data::UserData& user = Data::DataManager::userData();
    const std::int32_t hints = user.Inventory().Hints().GetValue();
    user.Inventory().Hints(Data::Security::SafeInt(std::max(0, hints - 1)));
    user.Save();
    Invoke(0.0, [this] {
        if (IsValid()) Refresh();
    });
}

// Gets a hint in one of two ways: a puzzle takes the next move of its stored solution after a
// short delay, and the other modes ask the controller, which answers through a callback. Both lock
// the button first, check that the same game is still running, and charge for a hint that was
// really displayed.
void GameScreen::RequestHint() {
    Platform::Button* hint = btn_hint.Get();
    GameplayGameController* controller = Controller();
    if (hint == nullptr || !hint->Interactable() || controller == nullptr || m_leaving) return;
    if (!Data::DataManager::HasInstance()) return;
    // Checked before anything is locked or hidden, so the purchase dialog opens over an unchanged
    // game.
    if (Data::DataManager::userData().Inventory().Hints().GetValue() <= 0) {
        if (ScreenManager* screens = Screens()) screens->ShowScreen(ScreenType::BuyHintsDialog);
        return;
    }
    // Closed before the answer arrives, so that a second tap cannot start another request and pay
    // twice.
    hint->SetInteractable(false);
    ShowHintLoading(true);
    if (auto* board = controller->boardRenderer()) board->HideMoves();
    const std::uint64_t epoch = GameEpoch();
    m_hintEpoch = epoch;
    if (Mode() == GameMode::Puzzles) {
        // A Refresh during the delay, for instance after a tap on a square, would open the button
        // again without this flag.
        hintsRunning = true;
        Invoke(PUZZLE_HINT_DELAY, [this, epoch] {
            hintsRunning = false;
            ShowHintLoading(false);
            GameplayGameController* live = Controller();
            if (live == nullptr || GameEpoch() != epoch ||
                !Gameplay::Puzzles::PuzzlesManager::HasInstance()) {
                // The game has changed, so the button's state is worked out from the present game
                // and nothing is charged.
                Refresh();
                return;
            }
            // The move asked for is the one after the stored index: a stored 2 asks for move 3.
            const int index = Data::DataManager::puzzlesData().selectedPuzzleMoveIndex + 1;
            const auto move = Gameplay::Puzzles::PuzzlesManager::Instance()->GetSelectedPuzzleMove(index);
            // Both a solution without that move and a move the controller does not display end in
            // the other branch, which costs nothing and opens the button again.
            if (move && live->DisplayHintMove(move->move)) {
                PayHint();
                // Keeps the button closed until the refresh that PayHint has queued for the next
                // frame decides with the hint on the board.
                SetInteractable(btn_hint, false);
            } else {
                SetInteractable(btn_hint, true);
            }
        });
        return;
    }
    // Shared by the success and the failure callback. The button and the dots follow the search
    // itself, so if the AI is still busy the button stays closed and the dots keep running.
    const auto restore = [this] {
        SetInteractable(btn_hint, !AiSearching());
        ShowHintLoading(AiSearching());
    };
    controller->RequestHintMove(
        [this, epoch, restore](std::uint16_t move) {
            restore();
            GameplayGameController* live = Controller();
            // Move 0 stands for no move found. It is dropped without a charge, like an answer for
            // a game that has since been replaced.
            if (live == nullptr || GameEpoch() != epoch || move == 0) return;
            // The turn may have passed while the search ran; a hint for the user would then not
            // fit the position, except between two players, where either side may have one.
            if (live->sideToMove() != live->perspective() && Mode() != GameMode::HumanVSHuman) return;
            // Paid only for a hint that is shown.
            if (live->DisplayHintMove(move)) PayHint();
            if (IsValid()) Refresh();
        },
        [restore] { restore(); });
}

void GameScreen::OnHintsUpdated(std::int32_t change) {
    const ScreenManager* screens = Screens();
    // The label is updated with the game anywhere in the stack, so hints bought in a dialog above
    // it show at once.
    if (screens == nullptr || !screens->isDisplayingScreen(ScreenType::Game, false)) return;
    (void)change;
    if (Platform::Label* label = m_availableHintsLabel.Get()) label->SetText(HintCountText());
}

void GameScreen::OnPromotionRequested(const std::vector<std::uint16_t>& moves, std::uint8_t colour) {
    ScreenManager* screens = Screens();
    // A second request while the dialog is open is ignored, so the moves it is offering are not
    // replaced.
    if (screens == nullptr || screens->isDisplayingScreen(ScreenType::PromotionDialog, false)) return;
    // The record is filled before ShowScreen, so the dialog finds the colour and the moves when it
    // opens.
    if (Data::PromotionDialogData* record = Context().records.promotion) {
        record->skin_color = colour;
        record->promo_moves = moves;
    }
    screens->ShowScreen(ScreenType::PromotionDialog);
}

void GameScreen::ScreenGoBack() {
    Context().Breadcrumb("Tap: Back (Gameplay)");
    // During the end-of-game delay the screen is already on its way out, and an exit dialog would
    // get in the way of the overview.
    if (m_leaving) return;
    if (ScreenManager* screens = Screens()) screens->ShowScreen(ScreenType::ExitGameDialog);
}

// Closes the game and everything above it, then shows the next screen. With a stack of MainMenu,
// Game and Settings, the game is at position 1, so 3 - 1 = 2 entries are closed. The count is
// worked out before CloseScreen changes the stack the reference points to. If the game is not
// open, nothing is closed.
void GameScreen::CloseGameAndShow(ScreenManager& screens, ScreenType next) {
    const std::vector<ScreenType>& stack = screens.ActiveScreens();
    const auto game = std::find(stack.begin(), stack.end(), ScreenType::Game);
    if (game != stack.end()) screens.CloseScreen(static_cast<int>(stack.end() - game));
    screens.ShowScreen(next);
}

// Starts the way from the finished game to its overview. A second ending while one is under way is
// ignored, as is one that has no texts, such as a puzzle ending that is neither a mate nor a
// stalemate.
void GameScreen::OnGameFinished(const EndGameResult& result) {
    if (!IsValid() || m_leaving) return;
    const std::optional<GameEndTexts> texts = EndOfGameTexts(Mode(), result);
    if (!texts) return;
    Data::GameOverviewScreenData* overview = Context().records.gameOverview;
    // The texts and the result are captured by value, because for puzzles this runs after the
    // delay, when the event's argument is gone.
    const auto fill = [overview, texts = *texts, result] {
        if (overview != nullptr)
            overview->FillData(texts.victory, texts.draw, texts.title, texts.description, result.eloChange,
                               result.previousPlayerElo);
    };
    // Ordinary games fill the overview's record at once; puzzles do so when the delay is over.
    if (!texts->puzzlePath) fill();
    // Set before Refresh, which reads it to close undo, hint and reset for the length of the
    // delay.
    m_leaving = true;
    Refresh();
    const std::uint64_t epoch = GameEpoch();
    const bool winSound = texts->winSound;
    const bool puzzle = texts->puzzlePath;
    Invoke(END_OF_GAME_DELAY, [this, epoch, winSound, puzzle, fill] {
        if (puzzle) fill();
        LeaveToOverview(epoch, winSound, puzzle);
    });
}

void GameScreen::LeaveToOverview(std::uint64_t gameEpoch, bool winSound, bool puzzle) {
    ScreenManager* screens = Screens();
    // A reset, a leave or a new game since the ending: that game's path is over.
    if (screens == nullptr || GameEpoch() != gameEpoch ||
        !screens->isDisplayingScreen(ScreenType::Game, false)) {
        // The flag has to be cleared on this path too, or the buttons of the game now running
        // would stay closed.
        m_leaving = false;
        return;
    }
    // An interstitial may come first, and m_leaving stays set until it is over. Without one the
    // callback runs at once.
    screens->Navigate(ScreenTransition::GameFinished, [this, winSound, puzzle](bool /*adShown*/) {
        m_leaving = false;
        ScreenManager* live = Screens();
        if (live == nullptr) return;
        // The overview, or the main menu in a build that has no overview screen.
        CloseGameAndShow(*live, live->GetScreenRef(ScreenType::GameOverview) != nullptr
                                    ? ScreenType::GameOverview
                                    : ScreenType::MainMenu);
        // Puzzles end here, with neither the review prompt nor a win sound from this screen.
        if (puzzle) return;
        // After a game (not a puzzle) the review prompt may ask, after its delay.
        Rating::AppRatingManager::TryAskAfterGame();
        // An overview that shows a victory plays the win sound itself; one jingle is enough.
        const Data::GameOverviewScreenData* overview = Context().records.gameOverview;
        // Asked after the change of screen, so it tells whether the overview really opened. A mate
        // between two players has the win sound but no victory, so the sound is played here; a win
        // against the computer leaves it to the overview, unless the main menu was shown instead.
        const bool overviewPlaysIt = live->isDisplayingScreen(ScreenType::GameOverview, false) &&
                                     overview != nullptr && overview->Victory;
        if (winSound && !overviewPlaysIt)
            Invoke(WIN_SOUND_DELAY, [this] { Context().PlaySound(Audio::SoundType::WinGame); });
    });
}

// This and the text getters below return what the labels show now, not a fresh reading of the
// game, and an empty string when the label is gone.
std::string GameScreen::TurnText() const {
    const Platform::Label* label = m_label_turn.Get();
    return label != nullptr ? label->Text() : std::string();
}

std::string GameScreen::TopPlayerText() const {
    const Platform::Label* label = m_playerNames[0].Get();
    return label != nullptr ? label->Text() : std::string();
}

std::string GameScreen::BottomPlayerText() const {
    const Platform::Label* label = m_playerNames[1].Get();
    return label != nullptr ? label->Text() : std::string();
}

std::string GameScreen::LessonText() const {
    const Platform::Label* label = m_label_tutorial_description.Get();
    return label != nullptr ? label->Text() : std::string();
}

// Follows the choice made in FirstDisplayOfGame, so it stays false before a lesson has been
// displayed.
bool GameScreen::IsLessonPanelShown() const {
    const Platform::GameObject* panel = m_layout_tutorial.Get();
    return panel != nullptr && panel->ActiveSelf();
}

// Looks the button up by its widget name. An unknown name and a button that is gone both give
// false. The answer concerns the button's own flag and not its visibility: undo can still report
// true in a puzzle, where its section is hidden.
bool GameScreen::IsButtonInteractable(std::string_view name) const {
    const std::array<std::pair<std::string_view, const Platform::Handle<Platform::Button>*>, 6> buttons{{
        {"btn_back", &btn_back},
        {"btn_reset", &btn_reset},
        {"btn_undo", &btn_undo},
        {"btn_pieces", &btn_pieces},
        {"btn_hint", &btn_hint},
        {"btn_tutorial_next_step", &btn_tutorial_next_step},
    }};
    for (const auto& [key, handle] : buttons)
        if (key == name) {
            const Platform::Button* button = handle->Get();
            return button != nullptr && button->Interactable();
        }
    return false;
}

} // namespace Torvane::UI
