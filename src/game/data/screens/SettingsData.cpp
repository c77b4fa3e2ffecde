/*
 * Copies the player's settings between the GamePreferences store and a SettingsData record, and
 * announces changes through three events. Load fills the record and Save writes it back, while the
 * language goes through UpdateSelectedLanguage in both loading and direct changes. The events live
 * in the runtime's state, so every SettingsData instance in one runtime raises the same ones.
 */
#include "game/data/screens/SettingsData.h"

#include "game/core/RuntimeState.h"
#include "game/data/preferences/GamePreferences.h"

namespace Torvane::Data {

namespace {

// The settings' events belong to the runtime, like the record itself.
struct SettingsEvents {
    Platform::Event<SettingsData::ApplicationLanguage> languageUpdated;
    Platform::Event<SettingsData::SkinType> skinChanged;
    Platform::Event<> preferencesSaved;
};

// The static accessors below return references into this one object, so a subscription is not tied
// to a particular SettingsData instance.
SettingsEvents& Events() {
    return Utility::CurrentState<SettingsEvents>();
}

} // namespace

Platform::Event<SettingsData::ApplicationLanguage>& SettingsData::OnSlectedLanguageUpdated() {
    return Events().languageUpdated;
}

Platform::Event<SettingsData::SkinType>& SettingsData::OnSkinChanged() {
    return Events().skinChanged;
}

Platform::Event<>& SettingsData::OnPreferencesSaved() {
    return Events().preferencesSaved;
}

void SettingsData::Load() {
    displayPieceMoves = GamePreferences::Gameplay_DisplayPieceMoves();
    highlightPieces = GamePreferences::Gameplay_HightlightPieces();
    SoundsInApp = GamePreferences::SoundsInApp();
    MusicInApp = GamePreferences::MusicInApp();
    highlightSelfCapturablePieces = GamePreferences::HighlightSelfCapturablePieces();
    highlightOpponentCapturablePieces = GamePreferences::HighlightOpponentCapturablePieces();
    // A stored skin other than 2D shows the default 3D set.
    gameSkinType = GamePreferences::SelectedSkinTypeIndex() == static_cast<std::uint8_t>(SkinType::_2D)
                       ? SkinType::_2D
                       : SkinType::_3D;
    // Read last, because this may raise the language event, and a listener then finds the other
    // fields already loaded. A new record starts as Bulgarian, so a stored Bulgarian raises
    // nothing.
    UpdateSelectedLanguage(Localization::LanguageFromIndex(GamePreferences::SelectedLanguageIndex()));
}

void SettingsData::Save() {
    // Enums are stored as one-byte indexes, the same form in which Load compares the skin.
    GamePreferences::SetSelectedLanguageIndex(static_cast<std::uint8_t>(CurrentSelectedLanguage));
    GamePreferences::SetSelectedSkinTypeIndex(static_cast<std::uint8_t>(gameSkinType));
    GamePreferences::SetGameplay_DisplayPieceMoves(displayPieceMoves);
    GamePreferences::SetGameplay_HightlightPieces(highlightPieces);
    GamePreferences::SetSoundsInApp(SoundsInApp);
    GamePreferences::SetMusicInApp(MusicInApp);
    GamePreferences::SetHighlightSelfCapturablePieces(highlightSelfCapturablePieces);
    GamePreferences::SetHighlightOpponentCapturablePieces(highlightOpponentCapturablePieces);
    // Raised after the last setter, so that a listener reading the preferences gets the complete
    // new set.
    OnPreferencesSaved().Raise();
}

void SettingsData::UpdateSelectedLanguage(ApplicationLanguage language) {
    if (language == CurrentSelectedLanguage) return;
    // Assigned before the event, so a listener that reads the record sees the new language too.
    CurrentSelectedLanguage = language;
    OnSlectedLanguageUpdated().Raise(language);
}

// Announces the skin already held in gameSkinType; Save is what writes its index.
void SettingsData::SaveSkinSelection() {
    OnSkinChanged().Raise(gameSkinType);
}

} // namespace Torvane::Data
