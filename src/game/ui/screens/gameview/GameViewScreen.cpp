/*
 * Lets the player step through a stored game on its own board, or, after a puzzle or lesson,
 * offers one button to retry or move on. The widgets and the hidden board are built once; each
 * display then binds to the current replay controller and picks which of the two bottom bars to
 * show. Taps on the step controls share one guarded path to the controller, after which the
 * buttons are set again from the controller's own state. A refused replay is remembered in a flag,
 * since it can arrive before the screen shows, and it ends in a timed return. Both ways out pass
 * one gate, so a second tap or the timer cannot start another exit.
 */
#include "game/ui/screens/gameview/GameViewScreen.h"

#include "game/ads/AdaptiveBannerScreenController.h"
#include "game/data/containers/GamesData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/settings/BoardResources.h"
#include "game/data/settings/SettingsAssets.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "game/gameplay/board/GameViewBoardRenderer.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/gameview/GameViewGameController.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera2D.h"

#include <array>
#include <functional>

namespace Torvane::UI {

namespace {

using Gameplay::GameMode;
using Gameplay::Core::EndGameState;
using Gameplay::GameView::GameViewGameController;
using namespace Theme;

// The content starts 24 units under the header; the back button and the title are both placed from
// this line.
constexpr float TOP = Metrics::HEADER_HEIGHT + 24.0f;
constexpr float CONTROL_SIZE = 190.0f;
constexpr float CONTROLS_BOTTOM = Spacing::MARGIN * 4;

// The ending of the game kept in save slot 0 (the replay's own record).
EndGameState SavedEnding(const ScreenContext& context) {
    // Without data there is no known ending, and None counts as not solved, so the bottom button
    // then reads as a retry.
    if (context.data == nullptr || !Data::DataManager::HasInstance()) return EndGameState::None;
    return Data::DataManager::gamesData().Find(0).endGameResult.endingState;
}

} // namespace

// Everything is created once here and kept through handles. The two bottom bars share one parent
// and the same bottom offset, so just one may be active at a time; Display makes that choice.
void GameViewScreen::Build() {
    Platform::GameObject& panel = screenObj()->GetGameObject();
    // No background of its own: the board is drawn by its camera beneath the screen's canvas.
    Platform::GameObject& column = Node(panel, "Column", Fill());
    column.AddComponent<ContentColumn>();

    ThemedButton back = Theme::Button(column, "m_buttonBack", {}, ButtonStyle::Icon,
                                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                                         {Metrics::ICON_SIZE * 0.75f, -TOP - Metrics::ICON_SIZE * 0.75f}),
                                      "ui/icons/back");
    // The subscription is detached rather than stored, because the button sits under the screen's
    // own object. Subscriptions to the controller, which lives outside the screen, are kept in
    // m_subscriptions instead.
    back.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            ScreenGoBack();
        })
        .Detach();
    m_buttonBack = Platform::Handle<Platform::Button>::From(*back.button);
    BindText(Text(column, "Title", {}, TextRole::ScreenTitle,
                  TopBand(Metrics::ICON_SIZE * 1.5f, TOP, Metrics::ICON_SIZE * 1.7f)),
             "replay_title");

    // The bottom bar (the step controls or the retry button), lifted above the banner while one shows.
    Platform::GameObject& bar =
        Ads::AdaptiveBannerScreenController::AttachBar(panel, column, m_bannerController);

    // The step controls keep the player's left-to-right order of a time line in every language.
    Platform::GameObject& controls =
        Node(bar, "m_controlsContainer", BottomBand(CONTROL_SIZE, CONTROLS_BOTTOM, 0.0f));
    controls.AddComponent<KeepUnmirrored>();
    struct Control {
        const char* name;
        const char* icon;
        bool flipped;
    };
    // The order is relied on below by index: entry 2 is the play button, which gets the swapping
    // icon and the pause sign, and the wiring pairs entries 0 to 4 with their actions. Moving an
    // entry means changing those places too.
    static constexpr std::array<Control, 5> CONTROLS{{
        {"m_buttonBeginning", "ui/icons/replay", false},
        {"m_buttonUndo", "ui/icons/chevron_left", false},
        {"m_buttonPlay", "ui/icons/play", false},
        {"m_buttonRedo", "ui/icons/chevron_right", false},
        {"m_buttonLast", "ui/icons/replay", true},
    }};
    std::array<ThemedButton, 5> made;
    for (std::size_t i = 0; i < CONTROLS.size(); ++i) {
        // Each button takes a fifth of the bar's width through its anchors: the play button, i =
        // 2, spans 0.4 to 0.6. The negative width delta then trims the button by one GAP, which
        // leaves space between neighbours at any bar width.
        Platform::RectLayoutSpec place;
        place.anchorMin = {static_cast<float>(i) / 5.0f, 0.0f};
        place.anchorMax = {static_cast<float>(i + 1) / 5.0f, 1.0f};
        place.sizeDelta = {-Spacing::GAP, 0.0f};
        made[i] = Theme::Button(controls, CONTROLS[i].name, {}, ButtonStyle::Secondary, place);
        Platform::Image& icon = Icon(*made[i].object, "Icon", CONTROLS[i].icon,
                                     At({0.5f, 0.5f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE}));
        // The icon lies over the button, so it must not take the touch itself.
        icon.SetRaycastTarget(false);
        // A negative x scale mirrors the image, so the first and last buttons can share one
        // sprite.
        if (CONTROLS[i].flipped) icon.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
        if (i == 2) m_playButtonIcon = Platform::Handle<Platform::Image>::From(icon);
    }
    // The pause sign: two bars in place of the play triangle while the game plays on its own.
    Platform::GameObject& pause = Node(*made[2].object, "m_pauseIcon", At({0.5f, 0.5f}, {76.0f, 84.0f}));
    // Bars 24 wide centred at -22 and 22 cover -34 to -10 and 10 to 34, leaving a gap of 20 inside
    // the 76 wide node.
    for (const float x : {-22.0f, 22.0f})
        Icon(pause, "Bar", "ui/controls/slider_fill", At({0.5f, 0.5f}, {24.0f, 84.0f}, {x, 0.0f}))
            .SetRaycastTarget(false);
    pause.SetActive(false);

    // Stores the button's handle and connects its tap to a member function. The inner handler
    // copies the action, as it runs long after this lambda and its parameters are gone.
    const auto wire = [this](ThemedButton& button, Platform::Handle<Platform::Button>& field,
                             void (GameViewScreen::*action)()) {
        field = Platform::Handle<Platform::Button>::From(*button.button);
        button.button->ev_OnClick
            .Subscribe([this, action] {
                Context().PlaySound(Audio::SoundType::Tap);
                (this->*action)();
            })
            .Detach();
    };
    wire(made[0], m_buttonBeginning, &GameViewScreen::DoBeginning);
    wire(made[1], m_buttonUndo, &GameViewScreen::DoUndo);
    wire(made[2], m_buttonPlay, &GameViewScreen::DoPlay);
    wire(made[3], m_buttonRedo, &GameViewScreen::DoRedo);
    wire(made[4], m_buttonLast, &GameViewScreen::DoLast);
    m_controlsContainer = Platform::Handle<Platform::GameObject>::From(controls);

    ThemedButton retry = Theme::Button(bar, "m_buttonRetry", {}, ButtonStyle::Primary,
                                       BottomBand(Metrics::BUTTON_HEIGHT, CONTROLS_BOTTOM, 0.0f));
    retry.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Retry (Gameview)");
            DoRetry();
        })
        .Detach();
    m_buttonRetry = Platform::Handle<Platform::Button>::From(*retry.button);
    if (retry.label != nullptr) m_buttonRetryText = Platform::Handle<Platform::Label>::From(*retry.label);
    // Hidden until Display knows the game mode.
    retry.object->SetActive(false);

    // Said when the stored game cannot be replayed, before the screen goes back.
    Platform::GameObject& notice = Panel(column, "m_refusedNotice", PanelStyle::Dialog,
                                         At({0.5f, 0.5f}, {Metrics::DIALOG_WIDTH, 520.0f}))
                                       .GetGameObject();
    Icon(notice, "Icon", "ui/icons/info",
         At({0.5f, 1.0f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE},
            {0.0f, -(Spacing::MARGIN + Metrics::ICON_SIZE / 2)}),
         Palette::GOLD);
    BindText(Text(notice, "Title", {}, TextRole::SectionTitle,
                  TopBand(90.0f, Spacing::MARGIN * 1.5f + Metrics::ICON_SIZE, Spacing::MARGIN)),
             "replay_unavailable_title");
    Platform::Label& body = BindText(
        Text(notice, "Body", {}, TextRole::Body, BottomBand(200.0f, Spacing::MARGIN, Spacing::MARGIN)),
        "replay_unavailable_description");
    // The body text wraps and may shrink as far as MINIMUM, so longer translations have room to
    // fit the fixed band.
    body.SetWordWrap(true);
    body.SetAutoSize(true);
    body.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    body.SetColor(Palette::TEXT_SECONDARY);
    notice.SetActive(false);
    m_refusedNotice = Platform::Handle<Platform::GameObject>::From(notice);

    // The board of the replay, hidden until the screen shows.
    Gameplay::Board::BoardViewOptions options;
    options.gameplay = false;
    options.name = "GameViewBoard";
    // The screen is built before the data has loaded its settings, so the board reads the asset itself.
    Data::BoardResources resources;
    // When the asset does not load, the options keep their default resources and the board is
    // still built.
    if (Data::SettingsAssets::Load(Data::SettingsAssets::BOARD_RESOURCES, resources))
        options.resources = resources;
    m_board = Gameplay::Board::BuildBoardView(panel.GetScene(), options);
    ShowBoard(false);
}

// The handlers capture this screen, while the controller is reached through the gameplay manager
// and may outlive it. Dropping them here keeps a later controller event from calling into a
// destroyed screen.
void GameViewScreen::OnDestroy() {
    for (Platform::EventSubscription& subscription : m_subscriptions) subscription.Unsubscribe();
    m_subscriptions.clear();
    ScreenBase::OnDestroy();
}

// Null both when the board's renderer is gone and when it is of another type, so callers need a
// single check.
Gameplay::Board::GameViewBoardRenderer* GameViewScreen::boardRenderer() const {
    Gameplay::Board::BoardRenderer* renderer = m_board.renderer.Get();
    return renderer != nullptr ? renderer->OfType<Gameplay::Board::GameViewBoardRenderer>() : nullptr;
}

// The manager hands out a general controller; one that is not a replay controller is treated as
// absent.
GameViewGameController* GameViewScreen::Controller() const {
    Gameplay::Core::GameController* controller = Gameplay::Core::GameplayManager::gameviewController();
    return controller != nullptr ? controller->OfType<GameViewGameController>() : nullptr;
}

GameMode GameViewScreen::Mode() const {
    return Gameplay::Core::GameplayManager::HasInstance()
               ? Gameplay::Core::GameplayManager::Instance()->selectedGameMode()
               : GameMode::None;
}

// Reads the button's own active flag, which does not tell whether its parents are active.
bool GameViewScreen::IsShowingRetry() const {
    const Platform::Button* retry = m_buttonRetry.Get();
    return retry != nullptr && retry->GetGameObject().ActiveSelf();
}

// Runs from Init and again on each display, because the controller can be missing at first or
// replaced later. The same controller returns early, so its events are never subscribed twice; a
// new one first drops the handlers of the old one. With no controller the earlier binding is left
// as it is.
void GameViewScreen::Bind() {
    GameViewGameController* controller = Controller();
    if (controller == nullptr || controller == m_bound.Get()) return;
    for (Platform::EventSubscription& subscription : m_subscriptions) subscription.Unsubscribe();
    m_subscriptions.clear();
    m_bound = Platform::Handle<GameViewGameController>::From(*controller);
    if (Gameplay::Board::GameViewBoardRenderer* board = boardRenderer())
        controller->SetBoardRenderer(Platform::Handle<Gameplay::Board::GameViewBoardRenderer>::From(*board));
    // The event's value is ignored because Refresh reads the running state from the controller.
    m_subscriptions.push_back(controller->ev_OnReplayStateChanged.Subscribe([this](bool) { Refresh(); }));
    m_subscriptions.push_back(controller->ev_OnReplayRefused.Subscribe([this] { OnRefused(); }));
    // The start raises the refusal before its own start event; the refusal holds until the screen has gone.
    m_subscriptions.push_back(controller->ev_OnGameStart.Subscribe([this] { Refresh(); }));
}

// The board's root, its camera and its label canvas are switched one by one, so all three must be
// handled for the board to disappear fully.
void GameViewScreen::ShowBoard(bool show) {
    if (Platform::GameObject* root = m_board.root.Get()) root->SetActive(show);
    if (Platform::Camera2D* camera = m_board.camera.Get()) camera->GetGameObject().SetActive(show);
    if (Platform::Canvas* labels = m_board.canvas.Get()) labels->GetGameObject().SetActive(show);
}

// A missing screen manager or header gives a null pointer, which the cast passes through, so the
// call then does nothing.
void GameViewScreen::SetHeaderStats(bool enable) {
    ScreenManager* screens = Screens();
    ScreenBase* header = screens != nullptr ? screens->headerScreen() : nullptr;
    if (auto* bar = dynamic_cast<HeaderScreen*>(header)) bar->SetStatsEnabled(enable);
}

// Hiding stops the replay and cancels pending calls, so that neither the delayed refresh nor the
// timed return fires on a hidden screen. It also clears the refusal, letting the next game start
// clean. Showing binds first, then chooses the bottom bar, and applies a refusal last.
void GameViewScreen::Display(bool display, bool forced) {
    if (!display) {
        ScreenBase::Display(display, forced);
        if (GameViewGameController* controller = Controller()) controller->StopReplay();
        SetHeaderStats(false);
        ShowBoard(false);
        CancelInvoke();
        m_refused = false;
        ShowRefusal(false);
        return;
    }
    // Reopens the gate that BeginLeave closed when the screen was last left.
    m_leaving = false;
    Bind();
    ShowBoard(true);
    ApplyDirection(Context().RightToLeft());
    ScreenBase::Display(display, forced);
    if (Gameplay::Board::BoardRenderer* board = m_board.renderer.Get()) board->SetLocalModeLabels(false);
    SetHeaderStats(true);

    const GameMode mode = Mode();
    // Puzzles and lessons get the single button; other modes get the step controls.
    const bool single = mode == GameMode::Puzzles || mode == GameMode::LearningLessons;
    if (single) {
        const bool solved = SavedEnding(Context()) == EndGameState::Checkmate;
        // Only a saved checkmate counts as solved. A solved puzzle gives "next_level_upper", a
        // solved lesson "next_lesson_upper", and any other ending "try_again_upper" in both modes.
        m_retryKey = !solved                     ? "try_again_upper"
                     : mode == GameMode::Puzzles ? "next_level_upper"
                                                 : "next_lesson_upper";
        if (Platform::Label* label = m_buttonRetryText.Get()) label->SetText(Localized(m_retryKey));
    } else {
        m_retryKey.clear();
    }
    if (Platform::Button* retry = m_buttonRetry.Get()) retry->GetGameObject().SetActive(single);
    if (Platform::GameObject* controls = m_controlsContainer.Get()) controls->SetActive(!single);
    // A refusal that came before the screen showed is said now.
    ShowRefusal(m_refused);
    // OnRefused starts no timer while the screen is not displayed, so the return is scheduled here
    // for a refusal that came early.
    if (m_refused) Invoke(REFUSED_BACK_DELAY, [this] { ScreenGoBack(); });
    if (Ads::AdaptiveBannerScreenController* banner = m_bannerController.Get()) banner->Refresh();
    Invoke(REFRESH_DELAY, [this] { Refresh(); });
}

Ads::AdaptiveBannerScreenController* GameViewScreen::BannerController() const {
    return m_bannerController.Get();
}

// Derives the buttons from the controller each time instead of tracking them. At the first
// position canUndo is false, so Beginning and Undo are off; at the last, canRedo is false, so
// Redo, Play and Last are off. Before the game has started, or after a refusal, all five are off.
void GameViewScreen::Refresh() {
    if (Ads::AdaptiveBannerScreenController* banner = m_bannerController.Get()) banner->Refresh();
    if (ScreenManager* screens = Screens())
        if (ScreenBase* header = screens->headerScreen()) header->Refresh();
    const GameViewGameController* controller = m_bound.Get();
    const bool started = controller != nullptr && controller->gameStarted() && !m_refused;
    const bool canRedo = started && controller->canRedo();
    const bool canUndo = started && controller->canUndo();
    for (const auto* field : {&m_buttonLast, &m_buttonRedo, &m_buttonPlay})
        if (Platform::Button* button = field->Get()) button->SetInteractable(canRedo);
    for (const auto* field : {&m_buttonBeginning, &m_buttonUndo})
        if (Platform::Button* button = field->Get()) button->SetInteractable(canUndo);
    const bool running = controller != nullptr && controller->replayRunning();
    if (Platform::Image* play = m_playButtonIcon.Get()) {
        play->GetGameObject().SetActive(!running);
        // The pause sign has no handle, so it is looked up by the name given in Build; the two
        // strings must stay equal. It is shown exactly when the play icon is hidden.
        if (Platform::Button* button = m_buttonPlay.Get())
            for (Platform::RectTransform* rect :
                 button->GetGameObject().GetComponentsInChildren<Platform::RectTransform>(true))
                if (rect->GetGameObject().Name() == "m_pauseIcon") rect->GetGameObject().SetActive(running);
    }
}

void GameViewScreen::Init() {
    ScreenBase::Init();
    Bind();
}

// The common path of the five step controls. Nothing happens before the game starts, after a
// refusal or while leaving. The breadcrumb is written before the step, so it records the position
// the tap was made on. Old animations are killed before the step too, which leaves those the step
// itself starts untouched.
void GameViewScreen::StepWith(const char* what, bool killAnimations,
                              const std::function<void(GameViewGameController&)>& step) {
    GameViewGameController* controller = m_bound.Get();
    if (controller == nullptr || !controller->gameStarted() || m_refused || m_leaving) return;
    Context().Breadcrumb(std::string("Tap: ") + what + " (GameView) | Board: " + controller->boardFEN());
    if (killAnimations)
        if (Gameplay::Board::BoardRenderer* board = m_board.renderer.Get()) board->KillAllAnimations();
    step(*controller);
    Refresh();
}

void GameViewScreen::DoUndo() {
    StepWith("Undo", true, [](GameViewGameController& controller) {
        // A manual step ends the automatic replay first, so the two do not move the same game at
        // once.
        controller.StopReplay();
        controller.Undo();
    });
}

void GameViewScreen::DoRedo() {
    StepWith("Redo", true, [](GameViewGameController& controller) {
        controller.StopReplay();
        controller.Redo();
    });
}

void GameViewScreen::DoPlay() {
    // The same button starts and pauses, so running animations are left alone.
    StepWith("Play", false, [](GameViewGameController& controller) { controller.ToggleReplay(); });
}

void GameViewScreen::DoBeginning() {
    // Switched off at once, so it does not take another tap during the jump; the Refresh at the
    // end of StepWith then sets it from canUndo.
    if (Platform::Button* button = m_buttonBeginning.Get()) button->SetInteractable(false);
    StepWith("Beginning", false, [](GameViewGameController& controller) { controller.GoBegining(); });
}

void GameViewScreen::DoLast() {
    // As with Beginning, the button is off during the jump and then follows canRedo.
    if (Platform::Button* button = m_buttonLast.Get()) button->SetInteractable(false);
    StepWith("Last", false, [](GameViewGameController& controller) { controller.GoLast(); });
}

// The gate for both exits: true for the first caller only, and only while this screen is
// displayed. Once it has passed, further exits and steps are ignored until m_leaving is cleared,
// by the next display or by a return that did not take the screen away.
bool GameViewScreen::BeginLeave() {
    if (m_leaving || Screens() == nullptr) return false;
    if (!Screens()->isDisplayingScreen(ScreenType::GameView, true)) return false;
    m_leaving = true;
    return true;
}

void GameViewScreen::DoRetry() {
    if (!BeginLeave()) return;
    ScreenManager* screens = Screens();
    screens->Navigate(ScreenTransition::EnterGame, [this, screens](bool) {
        // Looked up inside the callback rather than captured, so the handle is read when the
        // transition gets here.
        GameViewGameController* controller = m_bound.Get();
        if (controller != nullptr) controller->StopReplay();
        // The ending and the mode are read before the screen closes and the game stops, so neither
        // step can alter where the player goes.
        const bool solved = SavedEnding(Context()) == EndGameState::Checkmate;
        const GameMode mode = Mode();
        screens->CloseScreen(1);
        if (controller != nullptr) controller->StopGame(true);
        if (solved) {
            // A solved game leads to the selection screen of its mode; an unsolved one is started
            // again and goes straight to the game screen.
            screens->ShowScreen(mode == GameMode::Puzzles ? ScreenType::PuzzlesLevelSelection
                                                          : ScreenType::LearningLessonsScreen);
            return;
        }
        // The start callback is optional, so it is tested first. It runs before the game screen is
        // shown.
        if (Context().startGame) Context().startGame();
        screens->ShowScreen(ScreenType::Game);
    });
}

// Reached from the back button and from the refusal timer, whichever comes first. Pending calls
// are cancelled, the replay and game are stopped, and then the screen that fits the game mode
// opens.
void GameViewScreen::ScreenGoBack() {
    if (!BeginLeave()) return;
    CancelInvoke();
    if (GameViewGameController* controller = m_bound.Get()) {
        controller->StopReplay();
        controller->StopGame(true);
    }
    // Modes without a case below return to the main menu.
    ScreenType next = ScreenType::MainMenu;
    switch (Mode()) {
    case GameMode::HumanVSAI: next = ScreenType::PlayVSComputer; break;
    case GameMode::Puzzles: next = ScreenType::PuzzlesLevelSelection; break;
    case GameMode::LearningLessons: next = ScreenType::LearningLessonsScreen; break;
    default: break;
    }
    Screens()->ChangeScreen(next);
    // If the change left this screen up, the gate is opened again; otherwise the back button and
    // the step controls would stay dead.
    if (Screens()->isDisplayingScreen(ScreenType::GameView, true)) m_leaving = false;
}

// The flag is set even when the screen is not displayed, and Display then acts on it. On a visible
// screen the notice goes up at once and the buttons are switched off.
void GameViewScreen::OnRefused() {
    m_refused = true;
    if (!isDisplaying()) return;
    ShowRefusal(true);
    Refresh();
    // Drops the refresh still waiting from Display and any earlier timed return, so a repeated
    // refusal leaves one return pending, counted from the latest one.
    CancelInvoke();
    Invoke(REFUSED_BACK_DELAY, [this] { ScreenGoBack(); });
}

// Showing the notice also hides both bottom bars and the board's root. Passing false removes only
// the notice and brings nothing back, which is why Display sets the board and the bars before it
// calls this.
void GameViewScreen::ShowRefusal(bool show) {
    m_refusalShown = show;
    if (Platform::GameObject* notice = m_refusedNotice.Get()) notice->SetActive(show);
    if (show) {
        if (Platform::GameObject* controls = m_controlsContainer.Get()) controls->SetActive(false);
        if (Platform::Button* retry = m_buttonRetry.Get()) retry->GetGameObject().SetActive(false);
        if (Platform::GameObject* root = m_board.root.Get()) root->SetActive(false);
    }
}

} // namespace Torvane::UI
