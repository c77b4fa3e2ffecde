#pragma once

#include "game/data/settings/BoardResources.h"
#include "game/gameplay/board/BoardEnvironment.h"
#include "game/gameplay/board/BoardSprites.h"
#include "game/gameplay/skins/PiecesSkin.h"

#include <memory>

namespace Torvane::Gameplay::Board {

// What every object of one board view shares: the environment, the resource names and their images, and
// the two piece skins. Made once when the view is built.
struct BoardContext {
    BoardEnvironment environment;
    Torvane::Data::BoardResources resources;
    BoardSprites sprites;
    Skins::PiecesSkin skin2D;
    Skins::PiecesSkin skin3D;

    // The skin asset of the current skin setting.
    const Skins::PiecesSkin& CurrentSkin() const {
        return environment.SkinType() == Skins::SkinType::_2D ? skin2D : skin3D;
    }

    // Loads both skins through the resources' folder names.
    static std::shared_ptr<BoardContext> Create(BoardEnvironment environment,
                                                Torvane::Data::BoardResources resources);
};

} // namespace Torvane::Gameplay::Board
