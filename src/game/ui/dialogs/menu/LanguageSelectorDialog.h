#pragma once

#include "game/localization/ApplicationLanguage.h"
#include "game/ui/dialogs/menu/MenuDialog.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/ScrollList.h"
#include "platform/world/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace Torvane::Platform {
class Button;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI::Theme {
class SlicedImage;
}

namespace Torvane::Utility::UI {
class ArabicFlipController;
}

namespace Torvane::UI::Dialogs {

struct LanguageSelectorData {
    Localization::ApplicationLanguage language = Localization::ApplicationLanguage::English;
    std::string label;
};

// One row of the language list: the language's name in its own language, marked while it is the selected
// one (it follows every change of the selection).
class LanguageSelectorCell final : public Platform::Component {
public:
    Platform::Sprite m_sprite_selected;
    Platform::Sprite m_sprite_normal;
    Platform::Handle<Theme::SlicedImage> m_graphic;
    Platform::Handle<Platform::Label> m_text;
    Platform::Handle<Platform::Button> m_button;
    // Mirrors the row for Arabic; the Arabic row is always mirrored, whatever the language.
    Platform::Handle<Utility::UI::ArabicFlipController> m_flipController;
    LanguageSelectorData data;
    bool isSelected = false;

    // Tapping the row selects its language in the settings record (not yet saved).
    std::function<void(Localization::ApplicationLanguage)> onTap;

    void SetData(const LanguageSelectorData& entry, Localization::ApplicationLanguage selected);
    void SetSelected(bool selected);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::EventSubscription m_selectionChanged;
    Platform::EventSubscription m_click;
};

// The list of all the game's languages, each named in its own language, with a save button. A tap selects
// a language; saving applies the texts on the device at once and stores the choice, and the dialog stays
// open. A choice that was not saved is dropped shortly after the dialog hides.
class LanguageSelectorDialog final : public MenuDialog,
                                     public IBackButtonHolder,
                                     public Platform::IScrollListDelegate {
public:
    static constexpr float CELL_SIZE = 156.0f;
    static constexpr double RESTORE_DELAY = 0.3;

    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::LanguageSelectorDialog; }
    void ScreenGoBack() override { CloseDialog(false); }
    void Display(bool display, bool forced) override;
    void Refresh() override;

    int NumberOfCells(Platform::ScrollList& list) override;
    float CellSize(Platform::ScrollList& list, int index) override;
    Platform::GameObject& CellForIndex(Platform::ScrollList& list, int index) override;

    // Saves the selected language: applies its texts, stores the settings and refreshes the settings screen.
    void Save();

    Platform::Handle<Platform::Button> m_saveButton;
    Platform::Handle<Platform::ScrollList> m_scrollRect;
    std::vector<LanguageSelectorData> languageSelectorData;
    std::vector<Platform::Handle<LanguageSelectorCell>> m_cells;

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FillLanguages();
    void CenterSelected();
    Localization::ApplicationLanguage Selected() const;
};

} // namespace Torvane::UI::Dialogs
