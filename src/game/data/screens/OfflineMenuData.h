#pragma once

#include "game/data/containers/IDataContainer.h"
#include "game/data/screens/LocalPlayAsMode.h"

#include <cstdint>
#include <random>

namespace Torvane::Data {

// The main menu's choice of computer level and colour, kept in the preferences.
class OfflineMenuData final : public IDataContainer {
public:
    using Engine = std::mt19937_64;

    std::uint8_t selectedDifficultyIndex = 0;
    LocalPlayAsMode playAsMode = LocalPlayAsMode::White;

    void Load() override;
    void Save() override;
    void ResetData() override;

    // The colour at the bottom of the board (engine numbering): a fresh draw for Random on every call.
    std::uint8_t GetSelectedPerspective();
    void SetRandomEngine(Engine engine) { m_random = engine; }

private:
    Engine m_random{std::random_device{}()};
};

} // namespace Torvane::Data
