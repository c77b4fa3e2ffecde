/*
 * Links the board view to the base game controller in both directions. Board events arrive through
 * subscriptions made at the start of a game, are checked against the turn and the legal moves, and
 * end as a selection, a warning mark or a call to the input handler of the player in turn. The
 * controller's own callbacks then refresh highlights and orientation, partly through delayed
 * timers. The selected square is kept as a display square, while the legal-move tables are indexed
 * by engine square, so a conversion stands between the two. Timers and the take-back routine
 * outlive the call that starts them, and stopping a game has to end them.
 */
#include "game/gameplay/common/GameplayGameController.h"

#include "engine/ChessTypes.h"
#include "engine/MoveUtility.h"
#include "game/audio/AudioManager.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/SettingsData.h"
#include "game/gameplay/ai/AIPlayer.h"
#include "game/gameplay/board/BoardTypes.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/gameplay/common/GameplayEndGameValidator.h"
#include "game/gameplay/common/HumanPlayer.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/components/FadeTextController.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace Torvane::Gameplay::Common {

using Audio::AudioChannel;
using Audio::AudioManager;
using Audio::AudioPlayMode;
using Audio::SoundType;
using Board::BoardTables;
using Board::SquareState;
using Core::GameConfig;
using Torvane::Data::ABGroup;
using Torvane::Data::ABTestId;

namespace {

// The switch has no default label, so a compiler can warn about an enumerator added later. The
// return after it serves values outside the enumeration. The names go into log and exception texts
// only.
constexpr std::string_view ModeName(GameMode mode) {
    switch (mode) {
    case GameMode::None: return "None";
    case GameMode::HumanVSHuman: return "HumanVSHuman";
    case GameMode::HumanVSAI: return "HumanVSAI";
    case GameMode::Puzzles: return "Puzzles";
    case GameMode::LearningLessons: return "LearningLessons";
    }
    return "Unknown";
}

// Without a data manager the answer is group A, which fails each test for B or higher: opponent
// pieces then get a warning instead of a selection, and a tap on an empty square keeps the
// selection.
ABGroup GroupOf(ABTestId test) {
    if (!Torvane::Data::DataManager::HasInstance()) return ABGroup::A;
    return Torvane::Data::DataManager::abTestData().GetABTest(test).Group;
}

void PlaySfx(SoundType sound) {
    if (AudioManager::HasInstance()) AudioManager::Play(sound, AudioChannel::Sfx, AudioPlayMode::OneShot);
}

// The hooks slot of the two modes that plug in from outside.
int HooksIndex(GameMode mode) {
    if (mode == GameMode::Puzzles) return 0;
    if (mode == GameMode::LearningLessons) return 1;
    // Test for -1 before casting to size_t, where it would become a huge index. GetGameConfig may
    // skip the test because its case labels admit only the two modes that have a slot.
    return -1;
}

} // namespace

// The players are created once, and GetGameConfig hands out the same objects on every call. Each
// HumanPlayer receives a reference to a controller still under construction, so its constructor
// must not rely on members initialised later, such as the hooks.
GameplayGameController::GameplayGameController()
    : m_humanVsAiHuman(std::make_shared<HumanPlayer>(*this)),
      m_humanVsAiComputer(std::make_shared<AI::AIPlayer>()),
      m_humanWhite(std::make_shared<HumanPlayer>(*this)), m_humanBlack(std::make_shared<HumanPlayer>(*this)),
      m_puzzleHuman(std::make_shared<HumanPlayer>(*this)),
      m_tutorialHuman(std::make_shared<HumanPlayer>(*this)) {}

GameplayGameController::~GameplayGameController() = default;

// ---- scene wiring

void GameplayGameController::SetBoardRenderer(Platform::Handle<Board::GameplayBoardRenderer> renderer) {
    m_boardRenderer = std::move(renderer);
    // The view wants a handle to the base renderer type, so one is built from the resolved
    // pointer; a null board gives an empty handle, which stops the view from keeping the previous
    // board. Events are subscribed in OnStartGame, so a board set during a game sends no taps here
    // until the next start.
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    m_view.SetRenderer(board ? Platform::Handle<Board::BoardRenderer>::From(*board)
                             : Platform::Handle<Board::BoardRenderer>{});
}

Board::GameplayBoardRenderer* GameplayGameController::boardRenderer() const {
    return m_boardRenderer.Get();
}

Core::IGameBoardView* GameplayGameController::boardView() const {
    // Callers get null instead of a view with nothing behind it. The view member is mutable
    // because this const method hands out a non-const pointer to it.
    return m_boardRenderer.Get() ? &m_view : nullptr;
}

void GameplayGameController::SetPlayModeHooks(GameMode mode, PlayModeHooks hooks) {
    const int index = HooksIndex(mode);
    if (index < 0) {
        Platform::Log::Warning(
            fmt::format("[GameplayGameController] no hooks for game mode: {}", ModeName(mode)));
        return;
    }
    // The whole slot is replaced, so a hook left empty in the new set also removes the earlier
    // one. An empty hook is noticed only when it is needed, by an exception from the method that
    // asks for it.
    m_modeHooks[static_cast<std::size_t>(index)] = std::move(hooks);
}

// ---- per-mode answers

GameMode GameplayGameController::Mode() const {
    // The mode is read from the manager on every call and never cached here, so one operation that
    // needs a steady answer takes a local copy. None, also the answer without a manager, makes the
    // configuration, judge and perspective queries throw.
    if (!Core::GameplayManager::HasInstance()) return GameMode::None;
    return Core::GameplayManager::Instance()->selectedGameMode();
}

GameConfig GameplayGameController::GetGameConfig() {
    const GameMode mode = Mode();
    switch (mode) {
    case GameMode::HumanVSHuman: return {m_humanWhite, m_humanBlack};
    // The human comes first and the computer second, whichever colour the player chose; the colour
    // is answered separately by GetPerspective.
    case GameMode::HumanVSAI: return {m_humanVsAiHuman, m_humanVsAiComputer};
    case GameMode::Puzzles:
    case GameMode::LearningLessons: {
        const auto& hooks = m_modeHooks[static_cast<std::size_t>(HooksIndex(mode))];
        // A missing opponent leaves the switch and meets the same exception as an unconfigured
        // mode, so no configuration with a null player is returned for these modes.
        if (!hooks.opponent) break;
        return {mode == GameMode::Puzzles ? m_puzzleHuman : m_tutorialHuman, hooks.opponent};
    }
    case GameMode::None: break;
    }
    throw std::runtime_error(fmt::format(
        "[GameplayGameController] Not configured 'GameConfig' for game mode: {}", ModeName(mode)));
}

std::shared_ptr<Core::IEndGameValidator> GameplayGameController::GetGameValidator() {
    const GameMode mode = Mode();
    // The judge takes a copy of the services as they are now; a later SetEndGameServices reaches
    // only judges made after it.
    if (mode == GameMode::HumanVSHuman || mode == GameMode::HumanVSAI)
        return std::make_shared<GameplayEndGameValidator>(m_endGameServices);
    if (const int index = HooksIndex(mode); index >= 0) {
        const auto& hooks = m_modeHooks[static_cast<std::size_t>(index)];
        if (hooks.validator) return hooks.validator();
    }
    throw std::runtime_error(
        fmt::format("[GameplayGameController] No game validator found for game mode: {}", ModeName(mode)));
}

// Colours are 1 for white and 0 for black. A two-player game always answers 1, because there the
// board is turned by the orientation controller and not by a change of perspective. Puzzles and
// lessons must supply the hook, or this throws.
std::uint8_t GameplayGameController::GetPerspective() const {
    const GameMode mode = Mode();
    if (mode == GameMode::HumanVSHuman) return 1;
    if (mode == GameMode::HumanVSAI)
        return Torvane::Data::DataManager::HasInstance()
                   ? Torvane::Data::DataManager::offlineMenuData().GetSelectedPerspective()
                   : 1;
    if (const int index = HooksIndex(mode); index >= 0) {
        const auto& hooks = m_modeHooks[static_cast<std::size_t>(index)];
        if (hooks.perspective) return hooks.perspective();
    }
    throw std::runtime_error(fmt::format(
        "[GameplayGameController] Not configured 'Perspective' for game mode: {}", ModeName(mode)));
}

bool GameplayGameController::CanUseAI() const {
    return Mode() != GameMode::Puzzles;
}

// In a two-player game the side to move always counts as the own colour, so comparing it with this
// result cannot detect a change of player; OnTurnChanged therefore tests the mode as well.
std::uint8_t GameplayGameController::GetOwnColor() const {
    if (Mode() == GameMode::HumanVSHuman) return sideToMove();
    const Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    return board ? board->playerPerspective() : perspective();
}

std::uint8_t GameplayGameController::ToEngine(std::uint8_t displaySquare) const {
    const Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    // The board's own perspective comes first because the display number was produced by that
    // board; the controller's perspective stands in when there is no board.
    return BoardTables::ToEngine(displaySquare, board ? board->playerPerspective() : perspective());
}

// ---- hooks

void GameplayGameController::OnStartGame() {
    m_squarePieceSelected = NO_SQUARE;
    // Old subscriptions go before new ones are made, otherwise a second start without a stop would
    // handle each tap twice. The callbacks capture this, so they must not outlive the controller.
    m_subscriptions.clear();
    m_subscriptions.push_back(
        Torvane::Data::SettingsData::OnPreferencesSaved().Subscribe([this] { OnPreferencesSaved(); }));
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) {
        m_subscriptions.push_back(
            board->ev_OnMoveTap.Subscribe([this](std::uint16_t move) { OnMoveTap(move); }));
        m_subscriptions.push_back(board->ev_OnMoveProcessed.Subscribe(
            [this](std::uint16_t move, std::uint8_t, bool isUndo, Core::CapturedPiece) {
                OnMoveProcessed(move, isUndo);
            }));
        m_subscriptions.push_back(board->ev_OnPieceTap.Subscribe(
            [this](std::uint8_t square, std::uint8_t colour) { OnPieceTap(square, colour); }));
        m_subscriptions.push_back(board->ev_OnPieceReleased.Subscribe(
            [this](std::uint8_t square, std::uint8_t colour) { OnPieceReleased(square, colour); }));
        m_subscriptions.push_back(
            board->ev_OnSquareTap.Subscribe([this](std::uint8_t square) { OnSquareTap(square); }));
        m_subscriptions.push_back(
            board->ev_OnSquareReleased.Subscribe([this](std::uint8_t square) { OnSquareReleased(square); }));
    }
    ProcessCheckingSquares();
    ProcessLastMove();
    ProcessPiecesWithMoves();
    ProcessCapturablePieces();
    // A two-player game may start with black to move, for instance from a saved position: flipped
    // is then true and the pieces get orientation 0. With white to move, or in another mode, they
    // get 1. The board is set without animation, as no turn has been played yet.
    const bool flipped = Mode() == GameMode::HumanVSHuman && sideToMove() == 0;
    SetOrientation(flipped, false);
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get())
        board->SetPiecesOrientation(flipped ? 0 : 1);
    m_hideMovesTimer.Cancel();
    // Runs about 17 ms after the start and not inside it, so move marks put up in the meantime are
    // hidden too.
    m_hideMovesTimer = Invoke(1.0 / 60.0, [this] { HideMoves(); });
}

void GameplayGameController::OnStopGame(bool gameReset) {
    // A reset goes straight on with the play screen, so only a real stop asks that screen for its
    // initial refresh.
    if (!gameReset && Torvane::Data::DataManager::HasInstance())
        Torvane::Data::DataManager::gameScreenData().InitialRefreshRequested = true;
    if (gameStarted()) {
        if (Torvane::Data::DataManager::HasInstance())
            Torvane::Data::DataManager::gameScreenData().IsLoadedGame = false;
        // Only a game that was started and left without a result writes this index; a finished
        // game leaves the stored value alone.
        if (!currentGameResult().GameFinished())
            Torvane::Data::GamePreferences::SetDecreaseAIDifficultyIndex(255);
    }
    // Subscriptions are dropped before the board is cleaned up below, so events raised by that
    // clean-up do not come back into this controller.
    m_subscriptions.clear();
    m_undoRoutine.Kill();
    // A killed routine never reaches its own line that clears the flag. Left true, it would make
    // TakesTaps refuse every tap of the next game.
    m_undoRunning = false;
    m_orientationTimer.Cancel();
    m_highlightTimer.Cancel();
    m_hideMovesTimer.Cancel();
    // With the list empty, a promotion answer that arrives after the stop is refused by
    // SetPromotionMove.
    m_pendingPromotion.clear();
    m_squarePieceSelected = NO_SQUARE;
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) {
        board->HideMoves();
        board->ResetFigures();
        board->HideHintMoveGraphic(true);
        board->DisplayLoadingIndicator(false);
    }
    DisableHandMark();
}

void GameplayGameController::OnGameFinished(const Core::EndGameResult& result) {
    if (Mode() == GameMode::HumanVSAI && result.Victory() && m_onVictory) m_onVictory();
}

void GameplayGameController::OnTurnChanged(std::uint8_t /*previous*/, std::uint8_t next) {
    HideMoves();
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board) board->ResetInvalidSquareStates();
    const bool twoPlayers = Mode() == GameMode::HumanVSHuman;
    // The selection survives when the turn comes back to the player, so a piece picked beforehand
    // stays selected. Two-player games drop it at every turn, because GetOwnColor follows the side
    // to move there.
    if (next != GetOwnColor() || twoPlayers) ClearSelectedPieceSquare();
    if (twoPlayers && !currentGameResult().GameFinished()) {
        // Restarting the timer means that quick successive turns turn the board once, for the last
        // of them. After a finished game no new turn is scheduled.
        m_orientationTimer.Cancel();
        m_orientationTimer = Invoke(ORIENTATION_DELAY, [this] { UpdateLocalOrientation(); });
    }
    m_highlightTimer.Cancel();
    // The callback reads the position when it fires, not when it is scheduled. If a reply follows
    // 0.1 s after the player's move, the first timer is cancelled and the highlights appear at
    // 0.35 s, already for the player's new turn.
    m_highlightTimer = Invoke(HIGHLIGHT_DELAY, [this] {
        ProcessPiecesWithMoves();
        ProcessCapturablePieces();
    });
}

void GameplayGameController::OnUndo(std::uint16_t /*move*/) {
    // Highlights at once and without the selection test of ProcessPiecesWithMoves, since the
    // selection is dropped right after.
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get())
        board->HighlightSquares(piecesWithMoves());
    ClearSelectedPieceSquare();
    ProcessCapturablePieces();
}

void GameplayGameController::OnMoveBlocked(std::uint16_t /*move*/) {
    if (Mode() != GameMode::LearningLessons) return;
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr) return;
    if (m_squareHandMark < 64) board->HighlightHandMark(m_squareHandMark);
    // A move holds the source in bits 0 to 5, the target in bits 6 to 11 and the flag in the top
    // four. Source 12 and target 28 without a flag give 28 * 64 + 12 = 1804; shifting by 6 yields
    // 28, and the mask removes flag bits. Zero means that no move is prescribed.
    if (rectricted_move() != 0)
        board->HighlightSquareMark(static_cast<std::uint8_t>((rectricted_move() >> 6) & 63));
}

// ---- input

// Taps act only for an interactive player in turn: while the computer (or a puzzle's or lesson's script)
// is to move, or a move is being played, the board ignores them.
bool GameplayGameController::TakesTaps() const {
    // The undo flag covers the pauses between the two take-backs, when the pipeline may be empty
    // but the position is only halfway back.
    return gameStarted() && !IsMoveInPipeline() && !m_undoRunning && IsPlayerInteractable(sideToMove());
}

void GameplayGameController::CallPlayerInput(const std::function<void(IPlayerInputHandler&)>& action) const {
    // A player without the input interface gives null here, as does having no player in turn, and
    // the action is skipped silently. The action runs before this returns, so callers may capture
    // locals by reference.
    auto* handler = dynamic_cast<IPlayerInputHandler*>(GetPlayerInTurn());
    if (handler != nullptr) action(*handler);
}

void GameplayGameController::OnPieceTap(std::uint8_t displaySquare, std::uint8_t pieceColor) {
    if (!TakesTaps()) return;
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr || displaySquare >= 64) return;
    const std::uint8_t square = ToEngine(displaySquare);
    // The player hears of the touch before the checks below, so taps that end in a warning are
    // reported as well.
    CallPlayerInput([&](IPlayerInputHandler& handler) { handler.OnPieceTouched(displaySquare); });

    const GameMode mode = Mode();
    const bool opponentPiece = pieceColor != board->playerPerspective() && mode != GameMode::HumanVSHuman;
    // In group A a tap on an opponent's piece only warns. From group B on it goes through, and the
    // piece can be selected to look at its moves.
    if (opponentPiece && GroupOf(ABTestId::OPPONENT_PIECES_MOVES) < ABGroup::B) {
        WarnSquare(displaySquare);
        return;
    }
    bool isOpponent = false;
    // HasMoves takes the display square and also reports, through its second argument, whether the
    // moves found belong to the opponent; that choice decides the selection colour below.
    if (!HasMoves(displaySquare, isOpponent)) {
        WarnSquare(displaySquare);
        return;
    }
    // The hand mark is kept as an engine square, hence the comparison with the converted one. Only
    // the graphic is hidden: the square stays stored, so OnMoveBlocked can show the hand again
    // after a wrong move.
    if (mode == GameMode::LearningLessons && square == m_squareHandMark) board->HideHandMark();
    board->ClearHighlightSquares();
    // Tapping the selected piece again keeps it selected and only plays the sound. For another
    // piece the old marks must go first, because clearing works on the stored square.
    if (displaySquare != m_squarePieceSelected) {
        ClearSelectedPieceSquare();
        m_squarePieceSelected = displaySquare;
        if (isOpponent || pieceColor == sideToMove())
            board->AddSquareState(displaySquare,
                                  isOpponent ? SquareState::Selected_Opponent : SquareState::Selected);
    }
    PlaySfx(SoundType::Tap);
}

void GameplayGameController::OnSquareTap(std::uint8_t displaySquare) {
    if (displaySquare >= 64 || !TakesTaps()) return;
    CallPlayerInput([&](IPlayerInputHandler& handler) { handler.OnBoardTouched(displaySquare); });
    WarnSquare(displaySquare);
    // In group A the tap only warns and the selected piece with its shown moves stays; from group
    // B on it also deselects.
    if (GroupOf(ABTestId::DESELECT_SELECTED_PIECE) >= ABGroup::B) {
        if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) board->ClearHighlightSquares();
        HideMoves();
        ClearSelectedPieceSquare();
    }
}

void GameplayGameController::OnSquareReleased(std::uint8_t displaySquare) {
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get())
        board->RemoveSquareState(displaySquare, SquareState::Invalid);
}

void GameplayGameController::OnPieceReleased(std::uint8_t displaySquare, std::uint8_t pieceColor) {
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr || displaySquare >= 64) return;
    const std::uint8_t square = BoardTables::ToEngine(displaySquare, perspective());
    const bool own = !legalMoves()[square].empty();
    const bool opponent = !opponentLegalMoves()[square].empty();
    bool keep = (own || opponent) && IsPlayerInteractable(pieceColor);
    // In a lesson a piece counts as movable only if at least one of its legal moves is not
    // blocked. With two legal moves that are both blocked, keep becomes false and the warning mark
    // is removed on release.
    if (keep && Mode() == GameMode::LearningLessons) {
        const auto& moves = own ? legalMoves()[square] : opponentLegalMoves()[square];
        keep = std::ranges::any_of(moves, [this](std::uint16_t move) { return !IsMoveBlocked(move); });
    }
    if (!keep) board->RemoveSquareState(displaySquare, SquareState::Invalid);
}

void GameplayGameController::OnMoveProcessed(std::uint16_t move, bool isUndo) {
    ProcessCheckingSquares();
    ProcessLastMove();
    // The top four bits hold the move flag. Taking an en passant capture back also comes through
    // here, and the undo test keeps the message from appearing again. Without a localization
    // manager the key itself is shown.
    if (!isUndo && (move >> 12) == TorvaneEngine::ToIndex(TorvaneEngine::MoveFlag::EnPassant)) {
        std::string text = "en_passant_capture";
        if (Localization::LocalizationManager::HasInstance())
            text = Localization::LocalizationManager::GetValue("en_passant_capture");
        Utility::UI::FadeTextController::DisplayFadeText(text);
    }
}

void GameplayGameController::OnMoveTap(std::uint16_t move) {
    // A tap on a shown move of the opponent leaves that piece selected, while for an own move the
    // selection is cleared before the handler gets to act on it.
    if (!IsOpponentMove(move)) ClearSelectedPieceSquare();
    CallPlayerInput([&](IPlayerInputHandler& handler) { handler.OnMoveTouched(move); });
}

void GameplayGameController::OnPreferencesSaved() {
    ProcessPiecesWithMoves();
    // ProcessCapturablePieces only draws the list it is given, so the list has to be refreshed
    // first for changed settings to show.
    RefreshCapturablePieces();
    ProcessCapturablePieces();
}

// ---- marks

void GameplayGameController::WarnSquare(std::uint8_t displaySquare) {
    if (displaySquare >= 64) return;
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get())
        board->AddSquareState(displaySquare, SquareState::Invalid);
    PlaySfx(SoundType::IllegalMove);
}

void GameplayGameController::ProcessPiecesWithMoves() {
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr) return;
    const bool ownTurn = sideToMove() == board->playerPerspective() || Mode() == GameMode::HumanVSHuman;
    // The movable pieces are lit only while nothing is selected; with a selection, or on the
    // opponent's turn, the highlights are cleared instead.
    if (m_squarePieceSelected >= 64 && ownTurn)
        board->HighlightSquares(piecesWithMoves());
    else
        board->ClearHighlightSquares();
}

void GameplayGameController::ProcessCapturablePieces() {
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr) return;
    if (sideToMove() != board->playerPerspective() && Mode() != GameMode::HumanVSHuman)
        board->ClearHighlightCapturablePieces();
    else
        board->HighlightCapturablePieces(capturablePieces());
}

void GameplayGameController::ClearSelectedPieceSquare() {
    if (m_squarePieceSelected >= 64) return;
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) {
        // Which of the two selection states was set is not stored, so both are removed.
        board->RemoveSquareState(m_squarePieceSelected, SquareState::Selected);
        board->RemoveSquareState(m_squarePieceSelected, SquareState::Selected_Opponent);
    }
    m_squarePieceSelected = NO_SQUARE;
}

void GameplayGameController::HideMoves() {
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) board->HideMoves();
}

void GameplayGameController::ClearBoardPieceState() {
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) board->ClearPieceState();
}

void GameplayGameController::SetOrientation(bool flipped, bool animate) {
    // The orientation controller never registers itself; the lookup finds it in the scene.
    if (auto* orientation = TwoPlayers::OrientationController::Instance())
        orientation->SetOrientation(
            flipped ? TwoPlayers::OrientationType::Flipped : TwoPlayers::OrientationType::Normal, animate);
}

void GameplayGameController::UpdateLocalOrientation() {
    // An orientation timer may fire between the two take-backs, when the side to move is only
    // temporary. Turning is skipped then, and I_UndoTurn calls this again at its end.
    if (m_undoRunning) return;
    SetOrientation(Mode() == GameMode::HumanVSHuman && sideToMove() == 0, true);
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get())
        board->SetPiecesOrientation(sideToMove());
}

void GameplayGameController::DisplayPieceMoves(std::uint8_t displaySquare) {
    bool isOpponent = false;
    if (displaySquare >= 64 || !HasMoves(displaySquare, isOpponent)) return;
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr) return;
    const std::uint8_t square = ToEngine(displaySquare);
    // Both tables are indexed by engine square; the flag from HasMoves picks the one that holds
    // this piece's moves.
    const auto& moves = isOpponent ? opponentLegalMoves()[square] : legalMoves()[square];
    if (!moves.empty()) board->DisplayMoves(moves, isOpponent);
}

void GameplayGameController::DisplayPieceMovesIfAvailable() {
    if (m_squarePieceSelected < 64) DisplayPieceMoves(m_squarePieceSelected);
}

void GameplayGameController::EnableHandMark(std::uint8_t square) {
    // An out-of-range square leaves the current mark as it is; removing it takes DisableHandMark.
    if (square >= 64) return;
    m_squareHandMark = square;
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) board->HighlightHandMark(square);
}

void GameplayGameController::DisableHandMark() {
    m_squareHandMark = NO_SQUARE;
    if (Board::GameplayBoardRenderer* board = m_boardRenderer.Get()) board->HideHandMark();
}

// ---- take-backs, hints, promotions

void GameplayGameController::UndoTurn() {
    // The routine handle is tested and not m_undoRunning, because that flag is still false while
    // the routine waits for the pipeline; a second request in that time would start over.
    if (!gameStarted() || m_undoRoutine.IsRunning()) return;
    m_undoRoutine = StartRoutine(I_UndoTurn(), "undo_turn");
}

Platform::Routine GameplayGameController::I_UndoTurn() {
    // A revive asks for the take-back while the pipeline of the ending move still waits for its judge;
    // the history takes no undo until that move has left the pipeline.
    while (IsMoveInPipeline()) co_await Platform::NextFrame{};
    HideMoves();
    m_undoRunning = true;
    // A whole turn is two moves, the reply and the player's own. A failed step is only logged and
    // the second is tried regardless, so a history of one move loses that one and logs once.
    if (!Undo()) Platform::Log::Info("[GameplayGameController] nothing to take back");
    co_await Platform::WaitForSeconds{UNDO_STEP_DELAY};
    if (!Undo()) Platform::Log::Info("[GameplayGameController] nothing to take back");
    co_await Platform::WaitForSeconds{UNDO_STEP_DELAY};
    co_await Platform::NextFrame{};
    // The flag must fall before UpdateLocalOrientation, which returns early while it is set. From
    // here taps can be accepted again, although the routine runs about 0.12 s longer.
    m_undoRunning = false;
    SaveGameState();
    co_await Platform::WaitForSeconds{UNDO_SAVE_DELAY};
    UpdateLocalOrientation();
}

void GameplayGameController::RequestHintMove(std::function<void(std::uint16_t)> onComplete,
                                             std::function<void()> onFailure) {
    if (gameStarted()) HideMoves();
    // This method hides the base one of the same name, so the call has to be qualified; without
    // the class name it would call itself without end.
    Core::GameController::RequestHintMove(std::move(onComplete), std::move(onFailure));
}

bool GameplayGameController::DisplayHintMove(std::uint16_t move) {
    if (move == 0 || !gameStarted() || !IsLegalMove(move)) return false;
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    if (board == nullptr) return false;
    // Comes after all the refusals, so a hint that cannot be shown leaves the player's selection
    // untouched.
    ClearSelectedPieceSquare();
    const auto source = static_cast<std::uint8_t>(move & 63);
    // The local variable board hides the method of that name, hence this->. The legality test
    // above ensures that the source square holds a piece.
    const std::uint8_t pieceType = this->board().boardPieces[source];
    const std::uint8_t colour =
        (this->board().bitboards[TorvaneEngine::ChessPiece::White] >> source) & 1U ? 1 : 0;
    board->DisplayHintMoveGraphic(move, pieceType, colour);
    return true;
}

void GameplayGameController::RequestPromotion(std::span<const std::uint16_t> promotionMoves) {
    if (promotionMoves.empty()) {
        Platform::Log::Error("[GameplayGameController] RequestPromotion :: Promo moves empty or null!");
        return;
    }
    // The moves are copied because the span belongs to the caller and the answer may come long
    // after this call has returned.
    m_pendingPromotion.assign(promotionMoves.begin(), promotionMoves.end());
    if (Torvane::Data::DataManager::HasInstance()) {
        auto& record = Torvane::Data::DataManager::promotionDialogData();
        record.promo_moves = m_pendingPromotion;
        record.skin_color = sideToMove();
    }
    Board::GameplayBoardRenderer* board = m_boardRenderer.Get();
    // The dialog is used only if something listens to the request; otherwise nobody would answer,
    // and the choice is made at once below.
    if (board != nullptr && board->ev_OnPromotionRequested.HasHandlers()) {
        board->RequestPromotionDialog(m_pendingPromotion, sideToMove());
        return;
    }
    // No chooser on screen: the dialog's own default, the knight.
    const auto knight = std::ranges::find_if(m_pendingPromotion, [](std::uint16_t move) {
        const unsigned flag = move >> 12;
        return flag == TorvaneEngine::ToIndex(TorvaneEngine::MoveFlag::Promotion_Knight) ||
               flag == TorvaneEngine::ToIndex(TorvaneEngine::MoveFlag::Promotion_Capture_Knight);
    });
    // If no knight move was offered, the first one is taken. The move is passed by value, which
    // matters because SetPromotionMove empties the list that this iterator points into.
    SetPromotionMove(knight != m_pendingPromotion.end() ? *knight : m_pendingPromotion.front());
}

void GameplayGameController::SetPromotionMove(std::uint16_t move) {
    if (std::ranges::find(m_pendingPromotion, move) == m_pendingPromotion.end()) {
        Platform::Log::Warning(fmt::format(
            "[GameplayGameController] ignored a promotion choice that was not offered: {}", move));
        return;
    }
    // Emptied before the handler runs, so a new request made from inside it is not wiped. A
    // repeated answer then finds no match in the list and is ignored.
    m_pendingPromotion.clear();
    CallPlayerInput([&](IPlayerInputHandler& handler) { handler.OnPromotionSelected(move); });
}

} // namespace Torvane::Gameplay::Common
