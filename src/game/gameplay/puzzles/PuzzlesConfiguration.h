#pragma once

#include "game/gameplay/puzzles/GamePuzzleCollection.h"
#include "game/gameplay/puzzles/PuzzleDifficulty.h"

#include <string>
#include <string_view>

namespace Torvane::Gameplay::Puzzles {

// The settings asset that names the four collection files, as asset names under assets/ (an empty name
// means the collection has no file).
class PuzzlesConfiguration {
public:
    static constexpr std::string_view ASSET_NAME = "settings/puzzles_configuration.json";

    const std::string& puzzles_easy() const { return m_puzzles_easy; }
    const std::string& puzzles_intermediate() const { return m_puzzles_intermediate; }
    const std::string& puzzles_hard() const { return m_puzzles_hard; }
    const std::string& puzzles_mixed() const { return m_puzzles_mixed; }

    // The file of a difficulty; an unknown value names the easy collection.
    const std::string& GetCollectionAsset(PuzzleDifficulty difficulty) const;

    // Reads the settings asset; a missing or malformed file is an error, a key of the wrong type keeps its
    // default with a warning.
    static Platform::Result<PuzzlesConfiguration> Load(std::string_view assetName = ASSET_NAME);

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_puzzles_easy", self.m_puzzles_easy);
        visit("m_puzzles_intermediate", self.m_puzzles_intermediate);
        visit("m_puzzles_hard", self.m_puzzles_hard);
        visit("m_puzzles_mixed", self.m_puzzles_mixed);
    }

private:
    std::string m_puzzles_easy;
    std::string m_puzzles_intermediate;
    std::string m_puzzles_hard;
    std::string m_puzzles_mixed;
};

} // namespace Torvane::Gameplay::Puzzles
