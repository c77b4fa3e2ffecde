/*
 * Maps a difficulty to the asset name of its collection, and builds the configuration by laying
 * the JSON text of the settings asset over a default object, handing a failed read or overlay back
 * as an error.
 */
#include "game/gameplay/puzzles/PuzzlesConfiguration.h"

#include "platform/io/Json.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Puzzles {

const std::string& PuzzlesConfiguration::GetCollectionAsset(PuzzleDifficulty difficulty) const {
    switch (difficulty) {
    case PuzzleDifficulty::Intermediate: return m_puzzles_intermediate;
    case PuzzleDifficulty::Hard: return m_puzzles_hard;
    case PuzzleDifficulty::Mixed: return m_puzzles_mixed;
    default: return m_puzzles_easy;
    }
}

Platform::Result<PuzzlesConfiguration> PuzzlesConfiguration::Load(std::string_view assetName) {
    Platform::Result<std::string> text = Platform::Resources::LoadText(assetName);
    if (!text) return Platform::Error{fmt::format("{}: {}", assetName, text.Message())};
    PuzzlesConfiguration configuration;
    // The target starts with empty names, so a field that keeps its default counts as a collection
    // without a file.
    Platform::Result<void> overlaid = Platform::Json::OverlayText(text.Value(), configuration, assetName);
    if (!overlaid) return overlaid.GetError();
    return configuration;
}

} // namespace Torvane::Gameplay::Puzzles
