/*
 * Keeps saved games in a list with one record per id, found by linear search. Lookups hand out
 * copies, so a changed game must be passed to SetGame and the container saved before the change
 * lasts.
 */
#include "game/data/containers/GamesData.h"

#include <algorithm>

#include "game/data/containers/RecordList.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

namespace {
auto ById(std::int32_t id) {
    return [id](const Gameplay::Data::ChessGameData& g) { return g.id == id; };
}
} // namespace

void GamesData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FILENAME, *this);
}

void GamesData::Save() {
    if (m_chessGames.empty())
        (void)SaveFiles::DeleteFile(FILENAME);
    else
        (void)SaveFiles::SaveToFile(FILENAME, *this);
}

void GamesData::SetGame(const ChessGameData& data) {
    ReplaceOrAppend(m_chessGames, ById(data.id), StoredChessGame(data));
}

// The position holds only until the list changes; Exists relies on -1 for a missing id.
int GamesData::FindIndex(std::int32_t id) const {
    const auto it = std::find_if(m_chessGames.begin(), m_chessGames.end(), ById(id));
    return it != m_chessGames.end() ? static_cast<int>(it - m_chessGames.begin()) : -1;
}

// An empty record has id 0, which is also the slot of the local game, so the id does not reveal a
// miss; Exists does.
GamesData::ChessGameData GamesData::Find(std::int32_t id) const {
    const StoredChessGame* found = FindRecord(m_chessGames, ById(id));
    return found ? static_cast<const ChessGameData&>(*found) : ChessGameData{};
}

GamesData::ChessGameData GamesData::Any(const std::function<bool(const ChessGameData&)>& match) const {
    const StoredChessGame* found = FindRecord(m_chessGames, match);
    return found ? static_cast<const ChessGameData&>(*found) : ChessGameData{};
}

// Comparing the sizes tells whether a record went: 3 before and 2 after gives true.
bool GamesData::Remove(std::int32_t id) {
    const auto before = m_chessGames.size();
    std::erase_if(m_chessGames, ById(id));
    return m_chessGames.size() != before;
}

} // namespace Torvane::Data
