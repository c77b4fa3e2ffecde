#pragma once

#include "game/ui/dialogs/menu/MenuDialogLayout.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {
class Button;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class ButtonSelector;
class SliderToggle;
} // namespace Torvane::Utility::UI

namespace Torvane::Data {
class SettingsData;
}

namespace Torvane::UI {

// The player's settings: legal-move display, piece highlighting, sounds, music and the capturable-piece
// highlights (the last two under their A/B tests), the piece skin and the language; it opens the reset-
// statistics and privacy dialogs and shows the version and the user id. Every change is written at once to
// the settings record and the preferences. Its back action returns to the screen it was opened over and
// asks the localisation for the newest texts of the chosen language.
class SettingsMenuScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::Settings; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override;

    // "v{version padded to 15} ID:{user id right-aligned in 5}".
    static std::string InfoText(std::string_view version, std::string_view userId);

    Platform::Handle<Platform::Button> m_backButton;
    Platform::Handle<Platform::Label> m_infoLabel;
    Platform::Handle<Utility::UI::SliderToggle> m_slider_DisplayMoves;
    Platform::Handle<Utility::UI::SliderToggle> m_slider_HighlightPieces;
    Platform::Handle<Utility::UI::SliderToggle> m_slider_EnableSounds;
    Platform::Handle<Utility::UI::SliderToggle> m_slider_EnableMusic;
    Platform::Handle<Utility::UI::SliderToggle> m_slider_highlightSelfCapturablePieces;
    Platform::Handle<Utility::UI::SliderToggle> m_slider_highlightOpponentCapturablePieces;
    Platform::Handle<Platform::RectTransform> m_container_EnableMusic;
    Platform::Handle<Platform::RectTransform> m_group_capturablePieces;
    Platform::Handle<Platform::Label> m_labelSounds;
    Platform::Handle<Platform::Button> m_languageButton;
    Platform::Handle<Platform::Label> m_languageSaveButtonText;
    Platform::Handle<Utility::UI::ButtonSelector> m_skinButtonSelector;
    Platform::Handle<Platform::Button> m_button_Skin2d;
    Platform::Handle<Platform::Button> m_button_Skin3d;
    Platform::Handle<Platform::Button> m_button_resetStats;
    Platform::Handle<Platform::Button> m_button_privacySettings;

protected:
    void Build() override;
    void Start() override;

private:
    struct Row {
        Platform::Handle<Platform::RectTransform> rect;
        float height = 0.0f;
        // Shown only when its A/B test allows; always when unset.
        bool (*visible)() = nullptr;
    };

    Platform::GameObject& AddRow(Platform::GameObject& parent, std::string name, bool (*visible)() = nullptr,
                                 int lines = 1);
    Platform::Label& AddRowLabel(Platform::GameObject& row, std::string key, float top = 0.0f);
    Utility::UI::SliderToggle& AddSwitch(Platform::GameObject& row);
    void Layout();
    void WireSwitch(Utility::UI::SliderToggle* toggle, std::string_view name,
                    bool Data::SettingsData::*field);
    void OnSoundsChanged(bool value);
    void OnMusicChanged(bool value);
    void OnSkinChosen(int index, std::string_view name);
    void Save();
    Data::SettingsData* Settings() const;

    Dialogs::LocalizedLabels m_texts;
    std::vector<Row> m_rows;
    Platform::Handle<Platform::RectTransform> m_containerOptions;
};

} // namespace Torvane::UI
