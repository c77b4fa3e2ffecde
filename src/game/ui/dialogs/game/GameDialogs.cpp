/*
 * Builds and runs four dialogs of a running game: the promotion choice, leaving, resetting, and
 * the offer to undo a lost or drawn ending for a rewarded ad. Build creates the widgets and wires
 * the taps, Display and Refresh prepare the state for a showing, and a tap passes the answer to
 * the game controller, the screen manager or a dialog record. Navigation, ads and the AI's search
 * can put time between tap and effect, so m_leaving, m_answered and m_waiting turn away second
 * taps, while the game epoch and m_showing reject answers that come too late.
 */
#include "game/ui/dialogs/game/GameDialogs.h"

#include "ai/AIController.h"
#include "engine/ChessTypes.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/SettingsData.h"
#include "game/data/settings/BoardResources.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/dialogs/menu/MenuDialogLayout.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/game/GameScreen.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

namespace Torvane::UI::Dialogs {

namespace {

using Gameplay::GameMode;
using Gameplay::Common::GameplayGameController;
using TorvaneEngine::MoveFlag;
using TorvaneEngine::ToIndex;

constexpr float PROMOTION_HEIGHT = 760.0f;
constexpr float PIECE_BUTTON = 220.0f;
constexpr float CONFIRM_HEIGHT = 640.0f;

// Null when there is no manager, no controller, or a controller of another kind; the callers treat
// all three alike, as no game to act on.
GameplayGameController* PlayController() {
    if (!Gameplay::Core::GameplayManager::HasInstance()) return nullptr;
    Gameplay::Core::GameController* controller = Gameplay::Core::GameplayManager::gameplayController();
    return controller != nullptr ? controller->OfType<GameplayGameController>() : nullptr;
}

// None also stands for a missing manager; I_LeaveGame then opens no screen after closing.
GameMode SelectedMode() {
    return Gameplay::Core::GameplayManager::HasInstance()
               ? Gameplay::Core::GameplayManager::Instance()->selectedGameMode()
               : GameMode::None;
}

std::uint64_t GameEpoch() {
    const GameplayGameController* controller = PlayController();
    return controller != nullptr ? controller->CurrentTicket().gameEpoch : 0;
}

// The piece a promotion move makes, by its flag; none for any other move.
std::optional<PromotionDialog::Piece> PromotedPiece(std::uint16_t move) {
    // The top four bits of the 16-bit move are its flag, so 0x8000 gives 8. Plain and capturing
    // promotions have separate flags, which is why each piece tests two.
    const unsigned flag = move >> 12;
    if (flag == ToIndex(MoveFlag::Promotion_Knight) || flag == ToIndex(MoveFlag::Promotion_Capture_Knight))
        return PromotionDialog::Piece::Knight;
    if (flag == ToIndex(MoveFlag::Promotion_Bishop) || flag == ToIndex(MoveFlag::Promotion_Capture_Bishop))
        return PromotionDialog::Piece::Bishop;
    if (flag == ToIndex(MoveFlag::Promotion_Rook) || flag == ToIndex(MoveFlag::Promotion_Capture_Rook))
        return PromotionDialog::Piece::Rook;
    if (flag == ToIndex(MoveFlag::Promotion_Queen) || flag == ToIndex(MoveFlag::Promotion_Capture_Queen))
        return PromotionDialog::Piece::Queen;
    return std::nullopt;
}

// An empty folder name falls back to the default just as missing data does, so the sprite path
// that Display builds has a first part in either case.
std::string PiecesFolder(Data::DataManager* data, bool flat) {
    if (data != nullptr) {
        const std::string& folder =
            flat ? data->boardResources().skin2DPieces() : data->boardResources().skin3DPieces();
        if (!folder.empty()) return folder;
    }
    return flat ? "pieces/2d" : "pieces/3d";
}

} // namespace

// ---- promotion

void PromotionDialog::Build() {
    using namespace Theme;
    DialogFrame frame =
        BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "promotion_title", "", PROMOTION_HEIGHT);
    static constexpr std::array<const char*, 4> NAMES{"m_promo_Bishop", "m_promo_knight", "m_promo_Rook",
                                                      "m_promo_Queen"};
    static constexpr std::array<const char*, 4> ICONS{"m_icon_bishop", "m_icon_knight", "m_icon_rook",
                                                      "m_icon_queen"};
    // The index stands for the piece throughout: names, icons, marks, buttons and m_moves share
    // the order bishop, knight, rook, queen, and the cast to Piece below relies on the enum having
    // it too. Reordering one of them alone would hand over the wrong move.
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        // The factors -1.5, -0.5, 0.5 and 1.5 centre the row of four; one step is a button's width
        // plus the gap.
        const float x = (static_cast<float>(i) - 1.5f) * (PIECE_BUTTON + Spacing::GAP);
        ThemedButton button = Theme::Button(*frame.panel, NAMES[i], {}, ButtonStyle::Secondary,
                                            At({0.5f, 0.5f}, {PIECE_BUTTON, PIECE_BUTTON}, {x, 10.0f}));
        // The chosen piece's button is lit gold.
        Platform::GameObject& mark = Node(*button.object, "Selected", Fill(6.0f));
        Platform::Image& light = mark.AddComponent<Platform::Image>();
        light.SetColor({Palette::GOLD.r, Palette::GOLD.g, Palette::GOLD.b, 0.45f});
        // The mark covers the button, so it must not be a target for taps itself.
        light.SetRaycastTarget(false);
        mark.SetActive(false);
        m_selectedMarks[i] = Platform::Handle<Platform::GameObject>::From(mark);
        Platform::Image& icon =
            Icon(*button.object, ICONS[i], "pieces/2d/white_queen",
                 At({0.5f, 0.5f}, {PIECE_BUTTON * 0.8f, PIECE_BUTTON * 0.8f}), Platform::Color::White());
        icon.SetRaycastTarget(false);
        m_icons[i] = Platform::Handle<Platform::Image>::From(icon);
        const auto piece = static_cast<Piece>(i);
        button.button->ev_OnClick
            .Subscribe([this, piece] {
                Context().PlaySound(Audio::SoundType::Tap);
                Select(piece);
            })
            .Detach();
        m_promo[i] = Platform::Handle<Platform::Button>::From(*button.button);
    }
    ThemedButton ok =
        BuildSingleButton(*frame.panel, m_texts, "m_button_ok", "ok_upper", ButtonStyle::Primary);
    ok.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            SelectPromotion();
        })
        .Detach();
    m_button_ok = Platform::Handle<Platform::Button>::From(*ok.button);
}

void PromotionDialog::Display(bool display, bool forced) {
    MenuDialog::Display(display, forced);
    if (display) {
        // Moves from an earlier promotion have to go first, since the record may be absent or fill
        // fewer than four slots.
        ResetPromotions();
        const Data::PromotionDialogData* record = Context().records.promotion;
        if (record != nullptr)
            for (const std::uint16_t move : record->promo_moves)
                if (const auto piece = PromotedPiece(move)) {
                    m_moves[static_cast<std::size_t>(*piece)] = move;
                    // The knight is preselected when its move is on offer, wherever it stands in
                    // the list, so OK works without a tap on a piece.
                    if (*piece == Piece::Knight) selected_move = move;
                }
        // Without a settings record the 3D pieces are used.
        const bool flat = Context().records.settings != nullptr &&
                          Context().records.settings->gameSkinType == Gameplay::Skins::SkinType::_2D;
        const std::string folder = PiecesFolder(Context().data, flat);
        // A missing record, or a colour other than 1, gives black pieces.
        const bool white = record != nullptr && record->skin_color == 1;
        static constexpr std::array<const char*, 4> PIECES{"bishop", "knight", "rook", "queen"};
        for (std::size_t i = 0; i < m_icons.size(); ++i)
            if (Platform::Image* icon = m_icons[i].Get()) {
                // With the default folder, for example, a white flat bishop comes from
                // pieces/2d/white_bishop.
                icon->SetSprite(
                    Theme::UiSprite(fmt::format("{}/{}_{}", folder, white ? "white" : "black", PIECES[i])));
                const float scale = flat ? 0.8f : 1.0f;
                icon->GetTransform().SetLocalScale({scale, scale, scale});
            }
    }
    ShowSelection();
}

void PromotionDialog::Select(Piece piece) {
    const std::uint16_t move = m_moves[static_cast<std::size_t>(piece)];
    // 0 means that the piece has no move on offer; tapping it leaves the earlier selection
    // standing.
    if (move != 0) selected_move = move;
    ShowSelection();
}

void PromotionDialog::ShowSelection() {
    // Marks are lit by comparing moves. The test against 0 keeps all four dark after a reset, when
    // the empty slots would otherwise equal the empty selection.
    for (std::size_t i = 0; i < m_selectedMarks.size(); ++i)
        if (Platform::GameObject* mark = m_selectedMarks[i].Get())
            mark->SetActive(selected_move != 0 && m_moves[i] == selected_move);
}

void PromotionDialog::ResetPromotions() {
    m_moves = {};
    selected_move = 0;
}

void PromotionDialog::SelectPromotion() {
    const std::uint16_t move = selected_move != 0 ? selected_move : MoveOf(Piece::Knight);
    // A second tap, or a tap after the dialog's game has gone, hands nothing over.
    if (move == 0) return;
    if (GameplayGameController* controller = PlayController()) controller->SetPromotionMove(move);
    // Clearing the moves is what makes a second tap find 0. With no controller the choice is
    // dropped and the dialog closes all the same.
    ResetPromotions();
    CloseDialog(false);
}

// ---- leave game

void ExitGameDialog::Build() {
    DialogFrame frame = BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_are_you_sure",
                                         "description_game_exit", CONFIRM_HEIGHT);
    ButtonPair buttons =
        BuildButtonPair(*frame.panel, m_texts, "no_upper", "yes_upper", Theme::ButtonStyle::Primary);
    btn_yes = Platform::Handle<Platform::Button>::From(*buttons.accept.button);
    btn_no = Platform::Handle<Platform::Button>::From(*buttons.decline.button);
    buttons.accept.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            DoExitGame();
        })
        .Detach();
    buttons.decline.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            // Once leaving has begun, I_LeaveGame closes the dialog itself.
            if (!m_leaving) CloseDialog(false);
        })
        .Detach();
    // Replaces the table passed to the builders with one that lacks the body, whose text Refresh
    // chooses by game mode.
    m_texts = {};
    m_texts.Add(frame.title, "dialog_are_you_sure");
    m_texts.Add(buttons.accept.label, "yes_upper");
    m_texts.Add(buttons.decline.label, "no_upper");
    m_body = Platform::Handle<Platform::Label>::From(*frame.body);
}

void ExitGameDialog::Refresh() {
    MenuDialog::Refresh();
    m_leaving = false;
    if (Platform::Label* body = m_body.Get())
        body->SetText(Localized(SelectedMode() == GameMode::LearningLessons ? "description_tutorial_exit"
                                                                            : "description_game_exit"));
}

void ExitGameDialog::DoExitGame() {
    ScreenManager* screens = Screens();
    if (screens == nullptr || m_leaving) return;
    // Set before Navigate, because the callback may come later and a second Yes in between would
    // start a second leaving routine.
    m_leaving = true;
    screens->Navigate(ScreenTransition::LeaveGame,
                      [this](bool /*adShown*/) { StartRoutine(I_LeaveGame(), "leave_game"); });
}

// Leaves in a fixed order: the AI's search ends, the game stops, the dialog closes, and a frame
// later the next screen is chosen and shown. Stopping the game while a search still ran would
// leave that search working for a game that is over.
Platform::Routine ExitGameDialog::I_LeaveGame() {
    namespace AI = TorvaneEngine::AI;
    // The abort is asked for again in each round until the AI reports idle; an idle AI skips the
    // loop without a wait. The wait is in real time, so a paused game clock cannot hold it up.
    while (AI::AIController::IsBusy()) {
        co_await Platform::WaitForSecondsRealtime{0.01};
        AI::AIController::AbortAISearch();
    }
    // Read before the game is stopped, so that stopping cannot affect which screen comes next.
    const GameMode mode = SelectedMode();
    if (GameplayGameController* controller = PlayController()) {
        auto* board = controller->boardRenderer();
        // Animations are off just while the game is being stopped and are switched on again for
        // later games.
        if (board != nullptr) board->useAnimations = false;
        controller->StopGame(true);
        if (board != nullptr) board->useAnimations = true;
    }
    ScreenManager* screens = Screens();
    if (screens == nullptr) co_return;
    // This dialog and the game screen beneath it.
    CloseDialog(true);
    m_leaving = false;
    co_await Platform::NextFrame();
    Context().ads->Hide_Banner();
    ScreenType next = ScreenType::None;
    switch (mode) {
    case GameMode::HumanVSHuman: next = ScreenType::MainMenu; break;
    case GameMode::HumanVSAI: next = ScreenType::PlayVSComputer; break;
    case GameMode::Puzzles:
        // Group B returns to the level selection; the other groups go to the main menu, as does a
        // missing data manager, which is tested before the test data is asked for.
        next = Context().data != nullptr && Data::DataManager::HasInstance() &&
                       Data::DataManager::abTestData()
                               .GetABTest(Data::ABTestId::Puzzles_DifficultyLevels)
                               .Group == Data::ABGroup::B
                   ? ScreenType::PuzzlesLevelSelection
                   : ScreenType::MainMenu;
        break;
    case GameMode::LearningLessons: next = ScreenType::LearningLessonsScreen; break;
    case GameMode::None: break;
    }
    // A screen not built yet leaves the player on the main menu rather than on nothing.
    if (next != ScreenType::None && screens->GetScreenRef(next) == nullptr) next = ScreenType::MainMenu;
    if (next != ScreenType::None) screens->ShowScreen(next);
}

// ---- reset game

void ResetGameDialog::Build() {
    DialogFrame frame = BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_are_you_sure",
                                         "description_game_reset", CONFIRM_HEIGHT);
    ButtonPair buttons =
        BuildButtonPair(*frame.panel, m_texts, "no_upper", "reset_upper", Theme::ButtonStyle::Destructive);
    btn_yes = Platform::Handle<Platform::Button>::From(*buttons.accept.button);
    btn_no = Platform::Handle<Platform::Button>::From(*buttons.decline.button);
    buttons.accept.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            DoResetGame();
        })
        .Detach();
    buttons.decline.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            // After a Yes the callback in DoResetGame closes the dialog, so No must not close it
            // as well.
            if (!m_answered) CloseDialog(false);
        })
        .Detach();
}

void ResetGameDialog::Display(bool display, bool forced) {
    // Cleared before the base class shows the dialog, so that its buttons answer from the start.
    if (display) m_answered = false;
    MenuDialog::Display(display, forced);
}

void ResetGameDialog::DoResetGame() {
    ScreenManager* screens = Screens();
    if (screens == nullptr || m_answered) return;
    m_answered = true;
    // Taken before navigation, since an ad and RESET_DELAY may pass before the reset. If the
    // question was asked in epoch 7 and the game is at 8 by then, the check below fails and the
    // newer game plays on.
    const std::uint64_t epoch = GameEpoch();
    screens->Navigate(ScreenTransition::ResetGame, [this, epoch](bool /*adShown*/) {
        CloseDialog(false);
        Invoke(RESET_DELAY, [this, epoch] {
            // Only the game the question was about: one that ended, was left or restarted meanwhile stays.
            GameplayGameController* controller = PlayController();
            // The controller is tested as well as the epoch, because GameEpoch gives 0 without
            // one, and two moments without a game would compare equal.
            if (controller == nullptr || GameEpoch() != epoch || !controller->gameStarted()) {
                Platform::Log::Info("[ResetGameDialog] the game changed before the reset: nothing reset");
                return;
            }
            controller->ResetGame();
            // The fresh game opens its buttons on the game screen's next refresh.
            if (ScreenManager* live = Screens())
                if (auto* game = dynamic_cast<GameScreen*>(live->GetScreenRef(ScreenType::Game)))
                    game->LockResetStateButtons();
        });
    });
}

// ---- revive offer

void EndGameWatchAdDialog::Build() {
    DialogFrame frame = BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "revive_offer_title_lost",
                                         "revive_offer_description_lost", CONFIRM_HEIGHT + 80.0f);
    ButtonPair buttons = BuildButtonPair(*frame.panel, m_texts, "no_thanks_upper", "watch_video_upper",
                                         Theme::ButtonStyle::Primary);
    if (buttons.accept.icon != nullptr) buttons.accept.icon->SetSprite(Theme::UiSprite("ui/icons/ad_video"));
    m_button_yes = Platform::Handle<Platform::Button>::From(*buttons.accept.button);
    m_button_no = Platform::Handle<Platform::Button>::From(*buttons.decline.button);
    buttons.accept.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Accept();
        })
        .Detach();
    buttons.decline.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Decline();
        })
        .Detach();
    // Title and body are left out of the new table because Refresh picks their keys by how the
    // game ended; the buttons keep fixed keys.
    m_texts = {};
    m_texts.Add(buttons.accept.label, "watch_video_upper");
    m_texts.Add(buttons.decline.label, "no_thanks_upper");
    m_title = Platform::Handle<Platform::Label>::From(*frame.title);
    m_body = Platform::Handle<Platform::Label>::From(*frame.body);
}

void EndGameWatchAdDialog::Display(bool display, bool forced) {
    if (display) {
        // A new number for each showing outdates the ad callbacks and timers of earlier ones,
        // which compare their captured copy with it.
        ++m_showing;
        m_waiting = m_closed = m_rewarded = false;
        // Undoes any offset the container still has from before.
        if (Platform::RectTransform* container = screenObj()) container->SetAnchoredPosition({0.0f, 0.0f});
    }
    MenuDialog::Display(display, forced);
}

void EndGameWatchAdDialog::Refresh() {
    MenuDialog::Refresh();
    const Data::EndGameWatchAdDialogData* record = Context().records.endGameWatchAd;
    const auto state = record != nullptr ? record->endGameState : Gameplay::Core::EndGameState::None;
    const char* title = "revive_offer_title_lost";
    const char* body = "revive_offer_description_lost";
    if (Gameplay::Core::EndGameResult::IsDraw(state)) {
        // The detailed text needs both a stalemate and test group B. Other draws, and stalemates
        // outside that group, get the general draw text; endings that are no draw keep the lost
        // text.
        const bool explain =
            state == Gameplay::Core::EndGameState::Stalemate && Data::DataManager::HasInstance() &&
            Data::DataManager::abTestData().GetABTest(Data::ABTestId::EXPLAIN_STALEMATES).Group ==
                Data::ABGroup::B;
        title = explain ? "draw_stalemate_title" : "revive_offer_title_draw";
        body = explain ? "draw_stalemate_detailed" : "revive_offer_description_draw";
    }
    if (Platform::Label* label = m_title.Get()) label->SetText(Localized(title));
    if (Platform::Label* label = m_body.Get()) label->SetText(Localized(body));
}

// The ad reports its close and its reward separately, in either order. With the reward first, the
// close answers yes at once. With the close first, the answer waits for REWARD_GRACE: a reward
// within it answers yes, otherwise the timer answers no. Each path ends in Answer, which clears
// m_waiting and so turns away whatever comes after.
void EndGameWatchAdDialog::Accept() {
    if (m_waiting) return;
    // Set before the ad is requested, so that a callback arriving during that call is not dropped.
    m_waiting = true;
    const std::uint64_t showing = m_showing;
    // The judge waits while the dialog is open and `processing` holds; both stay until the answer.
    Context().ads->Show_Rewarded(
        [this, showing] {
            if (showing != m_showing || !m_waiting) return;
            m_closed = true;
            if (m_rewarded) {
                Answer(true);
                return;
            }
            // A reward may still follow the close.
            Invoke(REWARD_GRACE, [this, showing] {
                // A reward during the wait has already answered and cleared m_waiting, so the
                // timer gets through just when none came.
                if (showing == m_showing && m_waiting) Answer(m_rewarded);
            });
        },
        [this, showing] {
            if (showing != m_showing || !m_waiting) return;
            m_rewarded = true;
            if (m_closed) Answer(true);
        });
}

void EndGameWatchAdDialog::Decline() {
    // While the ad is pending its outcome decides, so No has no effect.
    if (m_waiting) return;
    Answer(false);
}

void EndGameWatchAdDialog::Answer(bool undo) {
    m_waiting = false;
    if (Data::EndGameWatchAdDialogData* record = Context().records.endGameWatchAd) {
        // The answer is written before `processing` is cleared, so whoever waits for that flag
        // finds the answer in place.
        record->shouldundo = undo;
        record->processing = false;
    }
    // The dialog may have gone while the ad ran, so it is closed only if the screen manager still
    // reports it as displayed.
    if (ScreenManager* screens = Screens();
        screens != nullptr && screens->isDisplayingScreen(screenType(), false))
        CloseDialog(false);
}

} // namespace Torvane::UI::Dialogs
