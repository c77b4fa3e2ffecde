/*
 * Reads a puzzle collection from a JSON asset and finds puzzles in it by Id. Load supplies the
 * text and Parse fills the list through ReadContentRecordList, keeping the file's order but
 * closing the gaps of skipped entries, so an index counts the puzzles kept, not the file's
 * entries.
 */
#include "game/gameplay/puzzles/GamePuzzleCollection.h"

#include "game/gameplay/puzzles/ContentRecordList.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Puzzles {

GamePuzzle GamePuzzleCollection::FindPuzzle(std::string_view id) const {
    for (const GamePuzzle& puzzle : puzzles) {
        if (puzzle.Id == id) return puzzle;
    }
    return GamePuzzle{};
}

int GamePuzzleCollection::FindPuzzleIndex(std::string_view id, int startIndex) const {
    // A negative start counts as 0, and one past the end finds nothing. To reach the next puzzle
    // with the same Id, pass the last result plus 1.
    for (std::size_t i = startIndex < 0 ? 0 : static_cast<std::size_t>(startIndex); i < puzzles.size(); ++i) {
        if (puzzles[i].Id == id) return static_cast<int>(i);
    }
    return -1;
}

Platform::Result<GamePuzzleCollection> GamePuzzleCollection::Parse(std::string_view text,
                                                                   std::string_view context) {
    Platform::Result<std::vector<GamePuzzle>> list =
        ReadContentRecordList<GamePuzzle>(text, "puzzles", context, "[GamePuzzleCollection]");
    if (!list) return list.GetError();
    GamePuzzleCollection collection;
    // Moved out of the Result, which is not used again, to avoid copying every puzzle.
    collection.puzzles = std::move(list).Value();
    return collection;
}

Platform::Result<GamePuzzleCollection> GamePuzzleCollection::Load(std::string_view assetName) {
    Platform::Result<std::string> text = Platform::Resources::LoadText(assetName);
    if (!text) return Platform::Error{fmt::format("{}: {}", assetName, text.Message())};
    return Parse(text.Value(), assetName);
}

} // namespace Torvane::Gameplay::Puzzles
