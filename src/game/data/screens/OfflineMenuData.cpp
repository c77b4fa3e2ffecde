/*
 * Moves the menu's level and colour between this object and the preferences, and turns the colour
 * choice into a board side.
 */
#include "game/data/screens/OfflineMenuData.h"

#include "game/data/preferences/GamePreferences.h"

namespace Torvane::Data {

void OfflineMenuData::Load() {
    selectedDifficultyIndex = GamePreferences::SelectedAILevelIndex();
    // The default is settled first because the next step copies it: with both at 255, the default
    // becomes 0 and the selected mode then takes that 0, White.
    if (GamePreferences::DefaultColorModeIndex() == GamePreferences::NONE_INDEX) {
        GamePreferences::SetDefaultColorModeIndex(static_cast<std::uint8_t>(LocalPlayAsMode::White));
    }
    if (GamePreferences::SelectedModeIndex() == GamePreferences::NONE_INDEX) {
        GamePreferences::SetSelectedModeIndex(GamePreferences::DefaultColorModeIndex());
    }
    playAsMode = static_cast<LocalPlayAsMode>(GamePreferences::SelectedModeIndex());
}

void OfflineMenuData::Save() {
    GamePreferences::SetSelectedAILevelIndex(selectedDifficultyIndex);
    GamePreferences::SetSelectedModeIndex(static_cast<std::uint8_t>(playAsMode));
}

// Only the level goes back to 0; the colour returns to the stored mode, and nothing is written
// until Save.
void OfflineMenuData::ResetData() {
    selectedDifficultyIndex = 0;
    playAsMode = static_cast<LocalPlayAsMode>(GamePreferences::SelectedModeIndex());
}

std::uint8_t OfflineMenuData::GetSelectedPerspective() {
    switch (playAsMode) {
    case LocalPlayAsMode::Random:
        return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 1)(m_random));
    case LocalPlayAsMode::Black: return 0;
    default: return 1; // White, and any stored value out of range
    }
}

} // namespace Torvane::Data
