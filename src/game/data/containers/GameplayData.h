#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/GameplayRecordsJson.h"
#include "game/data/json/StoredList.h"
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

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Json::DroppedElements dropped(FILE_NAME, self.m_droppedElementsOnLoad);
        visit("hasGameInProgress", self.hasGameInProgress);
        auto result = Json::Ref(self.endGameResult);
        visit("endGameResult", result);
        visit("InitialFEN", self.InitialFEN);
        Json::VisitStoredList(visit, "moves", self.moves, Json::StoredList::Positional);
        visit("moveIndex", self.moveIndex);
        visit("ownerScreen", self.ownerScreen);
        visit("targetGameMode", self.targetGameMode);
        visit("playerPerspective", self.playerPerspective);
        visit("lastMove_source", self.lastMove_source);
        visit("lastMove_target", self.lastMove_target);
        Json::VisitStoredList(visit, "check_squares", self.check_squares, Json::StoredList::Positional,
                              std::uint8_t{255});
    }

private:
    bool m_droppedElementsOnLoad = false;
};

} // namespace Torvane::Data
