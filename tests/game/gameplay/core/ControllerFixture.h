#pragma once

#include "ai/AIController.h"
#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/SaveFixture.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/ai/AIManager.h"
#include "game/gameplay/ai/AIPlayer.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Testing {

using Gameplay::Core::EndGameResult;
using Gameplay::Core::EndGameState;
using Gameplay::Core::GameController;

// The judge of two-player games without the bookings: the controller's own end state.
class RuleValidator final : public Gameplay::Core::IEndGameValidator {
public:
    // The end state fills winner through its argument, so it is asked before the result is built.
    // Nothing is awaited inside, so the verdict does not wait for a later frame.
    Platform::Task<EndGameResult> ValidateGame(GameController& controller,
                                               std::uint8_t perspective) override {
        ++calls;
        std::uint8_t winner = 0;
        const EndGameState state = controller.GetEndGameState(winner);
        co_return EndGameResult(state, winner, perspective, 0, 0);
    }
    void Init() override {}
    void ClearData() override {}
    int calls = 0;
};

// A person at the board: moves only when the test plays for them.
class TestHuman final : public Gameplay::Core::ChessPlayer {
public:
    bool IsInteractable() const override { return true; }
    void OnTurnEnter() override { ++turnsEntered; }
    void OnTurnExit() override { ++turnsExited; }
    void OnBeginGame() override { ++begun; }
    int turnsEntered = 0;
    int turnsExited = 0;
    int begun = 0;
};

// Remembers what the controller showed.
class RecordingBoardView final : public Gameplay::Core::IGameBoardView {
public:
    void SetUseAnimations(bool enabled) override { animations = enabled; }
    int CaptureIndex() const override { return captureIndex; }
    // The span only borrows the caller's captures, so they are copied to stay readable in a test.
    // This is also the one place that changes shownFEN and captureIndex: MakeMove and UndoMove
    // append to their lists and leave both as they were.
    void SetState(const std::string& fen, std::uint8_t, std::span<const Gameplay::Core::CapturedPiece> list,
                  int index) override {
        shownFEN = fen;
        captures.assign(list.begin(), list.end());
        captureIndex = index;
        ++states;
    }
    void ClearState() override { ++clears; }
    void MakeMove(std::uint16_t move, std::uint8_t) override { shownMoves.push_back(move); }
    void UndoMove(std::uint16_t move, std::uint8_t) override { undoneMoves.push_back(move); }
    void ProcessGameEnding(const EndGameResult&) override { ++endings; }
    void SetBoardLastMove(std::uint8_t, std::uint8_t) override {}
    void SetBoardCheckingSquares(std::span<const std::uint8_t>) override {}
    void DisplayLoadingIndicator(bool visible) override { loading = visible; }

    bool animations = false;
    bool loading = false;
    std::string shownFEN;
    std::vector<Gameplay::Core::CapturedPiece> captures;
    // Points at the last capture, so -1 means none and two captures give 1.
    int captureIndex = -1;
    int states = 0;
    int clears = 0;
    int endings = 0;
    std::vector<std::uint16_t> shownMoves;
    std::vector<std::uint16_t> undoneMoves;
};

// A concrete controller with the players, judge and perspective the test sets.
class TestController final : public GameController {
public:
    std::uint8_t perspectiveColor = 1;
    bool useAI = false;
    Gameplay::Core::GameConfig config;
    std::shared_ptr<Gameplay::Core::IEndGameValidator> validator = std::make_shared<RuleValidator>();
    RecordingBoardView* view = nullptr;
    // The real board view, when a test drives one.
    Gameplay::Core::IGameBoardView* boardViewOverride = nullptr;

    Gameplay::Core::IGameBoardView* boardView() const override {
        return boardViewOverride ? boardViewOverride : view;
    }
    int finished = 0;

protected:
    std::uint8_t GetPerspective() const override { return perspectiveColor; }
    UI::ScreenType GetAttachedScreen() const override { return UI::ScreenType::Game; }
    std::int32_t GetSaveSlot() const override { return 0; }
    Gameplay::Core::GameConfig GetGameConfig() override { return config; }
    std::shared_ptr<Gameplay::Core::IEndGameValidator> GetGameValidator() override { return validator; }
    bool CanUseAI() const override { return useAI; }
    void OnGameFinished(const EndGameResult&) override { ++finished; }
};

// A data manager, a gameplay manager and, when asked, the AI manager in one scene on the manual clock.
class ControllerFixture : public SaveFixture {
protected:
    // Seeds both random sources and switches jobs to inline mode to make a test repeatable. The
    // game mode set last is only a default: a test for another mode changes it before Start.
    void SetUp() override {
        SaveFixture::SetUp();
        Platform::Random::SeedShared(1234);
        TorvaneEngine::AI::AIController::ReseedRandom(TorvaneEngine::AI::AIController::RANDOM_SEED);
        harness.GetRuntime().Jobs().SetMode(Platform::JobMode::Inline);
        auto& scene = harness.ActiveScene();
        scene.CreateObject("data").AddComponent<Data::DataManager>();
        m_gameplay = &scene.CreateObject("gameplay").AddComponent<Gameplay::Core::GameplayManager>();
        m_gameplay->ChangeGameMode(Gameplay::GameMode::HumanVSHuman);
    }

    Gameplay::AI::AIManager&
    AddAIManager(Gameplay::AI::AIJob::SearchFunction search = &Gameplay::AI::AIJob::EngineSearch) {
        Gameplay::AI::AIManager::Services services;
        services.search = search;
        return harness.ActiveScene().CreateObject("ai").AddComponent<Gameplay::AI::AIManager>(
            std::move(services));
    }

    // The computer level as the main menu chose it (every saved game writes the menu's choice back).
    static void SetLevel(int index) {
        Data::DataManager::offlineMenuData().selectedDifficultyIndex = static_cast<std::uint8_t>(index);
        Data::DataManager::offlineMenuData().Save();
    }

    // The scene owns the controller, so the reference is dead once its object is destroyed.
    // Controllers made in one test all write to the same m_view, whose counters are not reset in
    // between.
    TestController& MakeController() {
        auto& controller = harness.ActiveScene().CreateObject("controller").AddComponent<TestController>();
        controller.view = &m_view;
        return controller;
    }

    // Two people at the board.
    std::pair<std::shared_ptr<TestHuman>, std::shared_ptr<TestHuman>> TwoHumans(TestController& controller) {
        auto local = std::make_shared<TestHuman>();
        auto other = std::make_shared<TestHuman>();
        // Order matters: the first player takes the perspective colour, so with the default of 1
        // he is White. The controller gets the same objects the caller keeps, whose counters
        // therefore show its calls.
        controller.config = {local, other};
        return {local, other};
    }

    // Waits for the start routine to end too, not just for the started flag, so the first move
    // does not meet a start still under way; false after 600 frames.
    bool Start(TestController& controller) {
        controller.StartGame();
        return harness.RunUntil([&] { return controller.gameStarted() && !controller.IsStartRunning(); },
                                600);
    }

    // Plays a UCI move for the side to move and waits for the pipeline to end.
    bool Play(TestController& controller, std::string_view uci, int maxFrames = 600) {
        // The parser works on a copy, so nothing it tries out can reach the game's own board.
        TorvaneEngine::ChessBoard copy = controller.board();
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(copy, uci);
        auto* player = controller.GetPlayerInTurn();
        // Zero means that no legal move matches the text. The conditions run left to right, so a
        // missing player is never dereferenced.
        if (move == 0 || player == nullptr || !controller.PlayMove(move, *player)) return false;
        return harness.RunUntil([&] { return !controller.IsMoveInPipeline(); }, maxFrames);
    }

    // Besides the men, a FEN carries the side to move, castling and en passant rights and both
    // counters, so equal strings mean more than equal placement.
    static std::string FenOf(const TorvaneEngine::ChessBoard& board) {
        return TorvaneEngine::NotationUtility::GenerateFEN(board);
    }

    Gameplay::Core::GameplayManager* m_gameplay = nullptr;
    RecordingBoardView m_view;
};

} // namespace Torvane::Testing
