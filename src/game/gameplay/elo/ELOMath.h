#pragma once

#include <cstdint>

namespace Torvane::Gameplay::EloRatings {

class ELOMath {
public:
    // The player's rating change after one game. A draw counts as a draw whatever victory says.
    static std::int32_t CalculateELOChange(std::int32_t playerElo, std::int32_t opponentElo, bool draw,
                                           bool victory);
};

} // namespace Torvane::Gameplay::EloRatings
