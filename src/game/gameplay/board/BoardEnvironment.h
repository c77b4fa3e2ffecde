#pragma once

#include "game/data/containers/ABTest.h"
#include "game/gameplay/core/GameMode.h"
#include "game/gameplay/skins/SkinType.h"
#include "platform/core/Event.h"

#include <functional>
#include <string>
#include <string_view>

namespace Torvane::Gameplay::Board {

// What the board view reads from the rest of the game: the skin setting, two preferences, the game mode,
// A/B groups and texts. Each is asked again whenever the board needs it (a picture is chosen, a skin is
// applied), never cached. Live() reads the scene's managers; tests hand in their own answers.
struct BoardEnvironment {
    std::function<Skins::SkinType()> skinType;
    // Preference "Gameplay_HighlightPieces".
    std::function<bool()> highlightPieces;
    // Preference "Gameplay_DisplayPieceMoves".
    std::function<bool()> displayPieceMoves;
    std::function<GameMode()> gameMode;
    std::function<Torvane::Data::ABGroup(Torvane::Data::ABTestId)> abGroup;
    // The localised value of a key.
    std::function<std::string(std::string_view)> localize;
    // Subscribes to the skin-changed event of the settings record.
    std::function<Platform::EventSubscription(std::function<void()>)> subscribeSkinChanged;

    // The live game: settings record, preferences, gameplay manager, A/B data and localisation when they
    // exist, the defaults below when they do not.
    static BoardEnvironment Live();
    // Fixed answers for headless use: 3D skin, highlights and move markers on, play against the computer,
    // every A/B test in group A, texts equal to their keys' last letter ("board_letter_a" gives "a").
    static BoardEnvironment Fixed();

    Skins::SkinType SkinType() const { return skinType ? skinType() : Skins::SkinType::_3D; }
    bool HighlightPieces() const { return highlightPieces ? highlightPieces() : true; }
    bool DisplayPieceMoves() const { return displayPieceMoves ? displayPieceMoves() : true; }
    GameMode Mode() const { return gameMode ? gameMode() : GameMode::HumanVSAI; }
    Torvane::Data::ABGroup Group(Torvane::Data::ABTestId id) const {
        return abGroup ? abGroup(id) : Torvane::Data::ABGroup::A;
    }
    // Group B or any later group.
    bool GroupAtLeastB(Torvane::Data::ABTestId id) const {
        return static_cast<int>(Group(id)) >= static_cast<int>(Torvane::Data::ABGroup::B);
    }
    std::string Localize(std::string_view key) const;
};

} // namespace Torvane::Gameplay::Board
