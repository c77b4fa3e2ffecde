#include "game/data/screens/SettingsData.h"

#include "game/data/preferences/GamePreferences.h"

namespace Torvane::Data {

Platform::Event<SettingsData::ApplicationLanguage>& SettingsData::OnSlectedLanguageUpdated() {
    static Platform::Event<ApplicationLanguage> event;
    return event;
}

Platform::Event<SettingsData::SkinType>& SettingsData::OnSkinChanged() {
    static Platform::Event<SkinType> event;
    return event;
}

Platform::Event<>& SettingsData::OnPreferencesSaved() {
    static Platform::Event<> event;
    return event;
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
    UpdateSelectedLanguage(Localization::LanguageFromIndex(GamePreferences::SelectedLanguageIndex()));
}

void SettingsData::Save() {
    GamePreferences::SetSelectedLanguageIndex(static_cast<std::uint8_t>(CurrentSelectedLanguage));
    GamePreferences::SetSelectedSkinTypeIndex(static_cast<std::uint8_t>(gameSkinType));
    GamePreferences::SetGameplay_DisplayPieceMoves(displayPieceMoves);
    GamePreferences::SetGameplay_HightlightPieces(highlightPieces);
    GamePreferences::SetSoundsInApp(SoundsInApp);
    GamePreferences::SetMusicInApp(MusicInApp);
    GamePreferences::SetHighlightSelfCapturablePieces(highlightSelfCapturablePieces);
    GamePreferences::SetHighlightOpponentCapturablePieces(highlightOpponentCapturablePieces);
    OnPreferencesSaved().Raise();
}

void SettingsData::UpdateSelectedLanguage(ApplicationLanguage language) {
    if (language == CurrentSelectedLanguage) return;
    CurrentSelectedLanguage = language;
    OnSlectedLanguageUpdated().Raise(language);
}

void SettingsData::SaveSkinSelection() {
    OnSkinChanged().Raise(gameSkinType);
}

} // namespace Torvane::Data
