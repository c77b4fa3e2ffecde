/*
 * Declares the in-memory copy of the player's settings, with defaults that hold until Load
 * replaces them. The fields are public and can be set directly, but a direct write raises no
 * event.
 */
#pragma once

#include "game/data/containers/IDataContainer.h"
#include "game/gameplay/skins/SkinType.h"
#include "game/localization/ApplicationLanguage.h"
#include "platform/core/Event.h"

namespace Torvane::Data {

// The settings the settings screen shows, written through to the preferences at each change.
class SettingsData final : public IDataContainer {
public:
    using ApplicationLanguage = Localization::ApplicationLanguage;
    using SkinType = Gameplay::Skins::SkinType;

    ApplicationLanguage CurrentSelectedLanguage = ApplicationLanguage::Bulgarian;
    SkinType gameSkinType = SkinType::_3D;
    bool displayPieceMoves = false;
    bool highlightPieces = false;
    bool SoundsInApp = true;
    bool MusicInApp = true;
    bool highlightSelfCapturablePieces = false;
    bool highlightOpponentCapturablePieces = false;

    static Platform::Event<ApplicationLanguage>& OnSlectedLanguageUpdated();
    static Platform::Event<SkinType>& OnSkinChanged();
    static Platform::Event<>& OnPreferencesSaved();

    void Load() override;
    void Save() override;
    // Deliberately empty: a data reset leaves the settings in this record as they are.
    void ResetData() override {}

    // Use this rather than assigning CurrentSelectedLanguage, since only this path tells the
    // listeners.
    void UpdateSelectedLanguage(ApplicationLanguage language);
    void SaveSkinSelection();
};

} // namespace Torvane::Data
