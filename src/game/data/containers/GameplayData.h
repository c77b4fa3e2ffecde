#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/GameplayRecordsJson.h"
#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/core/GameMode.h"
#include "game/ui/ScreenType.h"

namespace Torvane::Data {

class PuzzlesData;

// The single saved game of earlier versions: only read, migrated into the games container and deleted.
class GameplayData final : public IDataContainer {
public:
    static constexpr std::string_view FILE_NAME = "gameplayData";

    bool hasGameInProgress = false;
    Gameplay::Core::EndGameResult endGameResult;
    std::string InitialFEN;
    std::vector<std::uint16_t> moves;
    std::int32_t moveIndex = -1;
    UI::ScreenType ownerScreen = UI::ScreenType::None;
    Gameplay::GameMode targetGameMode = Gameplay::GameMode::HumanVSAI;
    std::uint8_t playerPerspective = 0;
    std::uint8_t lastMove_source = 255;
    std::uint8_t lastMove_target = 255;
    std::vector<std::uint8_t> check_squares = std::vector<std::uint8_t>(3, 255);

    void Load() override;
    // Writes the file while a game is in progress, deletes it otherwise.
    void Save() override;
    void ResetData() override;

    // The start position is a legal FEN, every stored move is legal in turn, and a puzzle game names its
    // puzzle in the puzzle container.
    bool IsValid(const PuzzlesData& puzzles) const;
    bool IsGameFinished() const { return endGameResult.endingState != Gameplay::Core::EndGameState::None; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("hasGameInProgress", self.hasGameInProgress);
        auto result = Json::Ref(self.endGameResult);
        visit("endGameResult", result);
        visit("InitialFEN", self.InitialFEN);
        visit("moves", self.moves);
        visit("moveIndex", self.moveIndex);
        visit("ownerScreen", self.ownerScreen);
        visit("targetGameMode", self.targetGameMode);
        visit("playerPerspective", self.playerPerspective);
        visit("lastMove_source", self.lastMove_source);
        visit("lastMove_target", self.lastMove_target);
        visit("check_squares", self.check_squares);
    }
};

} // namespace Torvane::Data
