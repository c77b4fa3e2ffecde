#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/GameplayRecordsJson.h"
#include "game/data/json/StoredList.h"
#include "game/gameplay/data/ChessGameData.h"

namespace Torvane::Data {

// The saved games by slot (their id); slot 0 is the local game.
class GamesData final : public IDataContainer {
public:
    static constexpr std::string_view FILENAME = "gamesData";

    using ChessGameData = Gameplay::Data::ChessGameData;

    // An empty list deletes the file instead of writing it.
    void Load() override;
    void Save() override;
    void ResetData() override { m_chessGames.clear(); }

    void SetGame(const ChessGameData& data);
    int FindIndex(std::int32_t id) const;
    // The record of that id, or an empty record (all fields zero or empty).
    ChessGameData Find(std::int32_t id) const;
    ChessGameData Any(const std::function<bool(const ChessGameData&)>& match) const;
    bool Exists(std::int32_t id) const { return FindIndex(id) >= 0; }
    bool Remove(std::int32_t id);
    const std::vector<StoredChessGame>& Games() const { return m_chessGames; }

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Json::DroppedElements dropped(FILENAME, self.m_droppedElementsOnLoad);
        Json::VisitStoredList(visit, "chessGames", self.m_chessGames, Json::StoredList::Keyed);
    }

private:
    std::vector<StoredChessGame> m_chessGames;
    bool m_droppedElementsOnLoad = false;
};

} // namespace Torvane::Data
