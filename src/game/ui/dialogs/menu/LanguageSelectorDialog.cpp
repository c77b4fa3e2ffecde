/*
 * Lets the player pick the application language from a scrolling list and apply it with a save
 * button. Build makes one row per language, and the list later asks the dialog, as its delegate,
 * for these rows by index. A tap changes just the selection in the settings record; the rows
 * listen for selection updates and repaint themselves. Save applies and stores the choice, whereas
 * hiding the dialog puts the selection back to the stored preference after a delay. The label data
 * and the cells share one index order, which the code relies on throughout.
 */
#include "game/ui/dialogs/menu/LanguageSelectorDialog.h"

#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/SettingsData.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/components/ArabicFlipController.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TimerService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace Torvane::UI::Dialogs {

using namespace Theme;
using Localization::ApplicationLanguage;

namespace {

constexpr float PANEL_HEIGHT = 2000.0f;
// Comes to 200 units, the distance from the panel's top edge down to the list.
constexpr float TITLE_BAND = 48.0f + 140.0f + 12.0f;
constexpr float CELL_INSET = 10.0f;

// The language's own name from the current texts; the table's name when the texts have none.
std::string LanguageLabel(const ScreenContext& context, const Localization::SupportedLanguage& entry) {
    // With the code "fr" and no localization manager, the key looked up is "language_name_fr".
    std::string name;
    if (Localization::LocalizationManager::HasInstance())
        name = Localization::LocalizationManager::GetLanguageName(entry.code);
    else
        name = context.Text(fmt::format("language_name_{}", entry.code));
    return name.empty() ? std::string(entry.name) : name;
}

} // namespace

// Each row hears about every selection and compares it with its own language, so the old row
// clears itself and the new one lights up without the dialog tracking which was which.
void LanguageSelectorCell::Awake() {
    m_selectionChanged = Data::SettingsData::OnSlectedLanguageUpdated().Subscribe(
        [this](ApplicationLanguage language) { SetSelected(language == data.language); });
}

void LanguageSelectorCell::OnDestroy() {
    m_selectionChanged.Unsubscribe();
    m_click.Unsubscribe();
}

// Runs many times for the same row, from CellForIndex and from Refresh, so it must be repeatable:
// the click is subscribed once and the look is painted afresh each time.
void LanguageSelectorCell::SetData(const LanguageSelectorData& entry, ApplicationLanguage selected) {
    data = entry;
    if (Platform::Label* text = m_text.Get()) text->SetText(entry.label);
    // Nothing here turns the mirror off again. That works because a row keeps its language for
    // life; rows reused for other languages would stay mirrored.
    if (entry.language == ApplicationLanguage::Arabic)
        if (Utility::UI::ArabicFlipController* flip = m_flipController.Get()) {
            // Neither a change of language nor the row's showing undoes it.
            flip->m_autoRefresh = false;
            flip->Refresh(true);
        }
    if (!m_click.IsActive())
        if (Platform::Button* button = m_button.Get())
            m_click = button->ev_OnClick.Subscribe([this] {
                // The language is read at the moment of the tap, so the single subscription stays
                // right after later SetData calls.
                if (onTap) onTap(data.language);
            });
    // Deliberately stores the opposite of the wanted state, since SetSelected returns early when
    // nothing changes. For the selected row this sets false, then SetSelected(true) goes through
    // and applies sprite and colour.
    isSelected = !(entry.language == selected);
    SetSelected(entry.language == selected);
}

// Changes the background and the text colour together, so the text keeps the colour that belongs
// to the button style behind it.
void LanguageSelectorCell::SetSelected(bool selected) {
    if (selected == isSelected) return;
    isSelected = selected;
    if (SlicedImage* graphic = m_graphic.Get())
        graphic->SetSprite(selected ? m_sprite_selected : m_sprite_normal);
    if (Platform::Label* text = m_text.Get())
        text->SetColor(selected ? ButtonTextColor(ButtonStyle::Primary) : Palette::TEXT_PRIMARY);
}

void LanguageSelectorDialog::Build() {
    // Has to come first: the row loop below makes as many rows as there are entries.
    FillLanguages();
    Platform::GameObject& root = screenObj()->GetGameObject();
    DialogFrame frame = BuildDialogFrame(root, m_texts, "dialog_language_title", {}, PANEL_HEIGHT);

    Platform::RectLayoutSpec place = Fill();
    // The list fills the panel between the title band and the button row, with the side margins
    // taken off.
    Platform::SetOffsetMax(place, {-Spacing::MARGIN, -TITLE_BAND});
    Platform::SetOffsetMin(place, {Spacing::MARGIN, DIALOG_BUTTON_ROW + Spacing::GAP});
    Platform::GameObject& viewport = Node(*frame.panel, "Languages", place);
    viewport.AddComponent<Platform::RectMask>();
    auto& list = viewport.AddComponent<Platform::ScrollList>();
    m_scrollRect = Platform::Handle<Platform::ScrollList>::From(list);

    // One row per language, made now so that the right-to-left mirror reaches every one of them; the list
    // shows the rows in view.
    for (std::size_t i = 0; i < languageSelectorData.size(); ++i) {
        Platform::GameObject& row = Node(viewport, fmt::format("Language{}", i), TopBand(CELL_SIZE));
        ThemedButton entry = Theme::Button(row, "Background", {}, ButtonStyle::Secondary, Fill(CELL_INSET));
        if (entry.label != nullptr) entry.label->SetWordWrap(false);
        auto& cell = row.AddComponent<LanguageSelectorCell>();
        // The two looks are the ordinary secondary and primary button backgrounds, so a selected
        // row resembles a primary button.
        cell.m_sprite_normal = UiSprite(ButtonSprite(ButtonStyle::Secondary));
        cell.m_sprite_selected = UiSprite(ButtonSprite(ButtonStyle::Primary));
        if (auto* chip = entry.object->GetComponent<SlicedImage>())
            cell.m_graphic = Platform::Handle<SlicedImage>::From(*chip);
        if (entry.label != nullptr) cell.m_text = Platform::Handle<Platform::Label>::From(*entry.label);
        if (entry.object != nullptr) {
            // The name sits in a holder that turns back inside the mirrored row, so it always reads.
            Platform::GameObject& holder = Node(*entry.object, "TextHolder", Fill());
            if (entry.label != nullptr) entry.label->GetGameObject().SetParent(&holder, false);
            auto& flip = entry.object->AddComponent<Utility::UI::ArabicFlipController>();
            flip.rt =
                Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(*entry.object));
            // The holder is listed as an object to keep, which is why the label was moved into it:
            // left directly under the background, it would be mirrored along with it.
            flip.m_objectsToKeep.push_back(
                Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(holder)));
            cell.m_flipController = Platform::Handle<Utility::UI::ArabicFlipController>::From(flip);
        }
        if (entry.button != nullptr) cell.m_button = Platform::Handle<Platform::Button>::From(*entry.button);
        // Touches the settings record alone. The application's texts stay in the old language
        // until Save is pressed.
        cell.onTap = [this](ApplicationLanguage language) {
            if (Data::SettingsData* settings = Context().records.settings)
                settings->UpdateSelectedLanguage(language);
        };
        // Rows start hidden, so that those outside the view do not show before the list asks for
        // them.
        row.SetActive(false);
        // The cell at i must belong to languageSelectorData[i]; CellForIndex and Refresh pair them
        // by index.
        m_cells.push_back(Platform::Handle<LanguageSelectorCell>::From(cell));
    }

    ThemedButton save =
        BuildSingleButton(*frame.panel, m_texts, "SaveButton", "save_upper", ButtonStyle::Primary);
    m_saveButton = Platform::Handle<Platform::Button>::From(*save.button);
}

// Fills the list once, since a second pass would double the entries. The order is that of
// SupportedLanguages, which Refresh counts on when it rewrites labels by position.
void LanguageSelectorDialog::FillLanguages() {
    if (!languageSelectorData.empty()) return;
    for (const Localization::SupportedLanguage& entry : Localization::SupportedLanguages())
        languageSelectorData.push_back({entry.language, LanguageLabel(Context(), entry)});
}

void LanguageSelectorDialog::Start() {
    MenuDialog::Start();
    if (Platform::ScrollList* list = m_scrollRect.Get()) {
        // The delegate has to be set before the reload, because the list gets its cell count,
        // sizes and rows from it.
        list->SetDelegate(this);
        list->ReloadData();
    }
    if (Platform::Button* save = m_saveButton.Get()) save->ev_OnClick.Subscribe([this] { Save(); }).Detach();
}

void LanguageSelectorDialog::OnDestroy() {
    // Stops the list from asking a destroyed dialog for cells.
    if (Platform::ScrollList* list = m_scrollRect.Get()) list->SetDelegate(nullptr);
    MenuDialog::OnDestroy();
}

// Falls back to English when there is no settings record, so callers need no check of their own.
ApplicationLanguage LanguageSelectorDialog::Selected() const {
    const Data::SettingsData* settings = Context().records.settings;
    return settings != nullptr ? settings->CurrentSelectedLanguage : ApplicationLanguage::English;
}

int LanguageSelectorDialog::NumberOfCells(Platform::ScrollList&) {
    return static_cast<int>(languageSelectorData.size());
}

float LanguageSelectorDialog::CellSize(Platform::ScrollList&, int) {
    return CELL_SIZE;
}

Platform::GameObject& LanguageSelectorDialog::CellForIndex(Platform::ScrollList&, int index) {
    // Keeps an index outside the range on an existing row: with 10 rows, -1 gives row 0 and 12
    // gives row 9.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_cells.size()) - 1));
    LanguageSelectorCell& cell = *m_cells[at].Get();
    // Each index returns its own ready-made row, with label and selection brought up to date
    // before it is shown.
    cell.SetData(languageSelectorData[at], Selected());
    return cell.GetGameObject();
}

void LanguageSelectorDialog::Refresh() {
    // The names follow the texts of the language now applied.
    const auto& languages = Localization::SupportedLanguages();
    // Labels are renewed before the cells are filled below, or the rows would go on showing names
    // from the previous texts. The loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < languageSelectorData.size() && i < languages.size(); ++i)
        languageSelectorData[i].label = LanguageLabel(Context(), languages[i]);
    MenuDialog::Refresh();
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (LanguageSelectorCell* cell = m_cells[i].Get()) cell->SetData(languageSelectorData[i], Selected());
}

// Scrolls so that the middle of the selected row meets the middle of the view. For language value
// 5 and a view 1000 high, the position is 5.5 * CELL_SIZE - 500.
void LanguageSelectorDialog::CenterSelected() {
    Platform::ScrollList* list = m_scrollRect.Get();
    if (list == nullptr) return;
    list->ReloadData();
    const auto* rect = list->GetGameObject().GetComponent<Platform::RectTransform>();
    const float viewport = rect != nullptr ? rect->GetRect().height : 0.0f;
    // The enum value serves as the row number, so the order of ApplicationLanguage has to match
    // the order of SupportedLanguages.
    const float top = static_cast<float>(static_cast<int>(Selected())) * CELL_SIZE;
    list->SetScrollPosition(top + CELL_SIZE / 2.0f - viewport / 2.0f);
}

void LanguageSelectorDialog::Display(bool display, bool forced) {
    MenuDialog::Display(display, forced);
    if (display) {
        CenterSelected();
        return;
    }
    const Platform::Handle<LanguageSelectorDialog> self =
        Platform::Handle<LanguageSelectorDialog>::From(*this);
    // Drops a choice that was tapped but not stored, by setting the record back to the index held
    // in the preferences. The wait is RESTORE_DELAY, and the handle skips the work if the dialog
    // is gone by then.
    GetRuntime().Timers().Invoke(Platform::Owner(*this), RESTORE_DELAY, [self] {
        LanguageSelectorDialog* dialog = self.Get();
        if (dialog == nullptr) return;
        if (Data::SettingsData* settings = dialog->Context().records.settings)
            settings->UpdateSelectedLanguage(
                Localization::LanguageFromIndex(Data::GamePreferences::SelectedLanguageIndex()));
    });
}

// Applies the language before either refresh, because both the settings screen and this dialog
// read their texts from the language in force. It does not close the dialog, so its own names are
// refreshed in place as well.
void LanguageSelectorDialog::Save() {
    Context().Breadcrumb("Tap: Language Save");
    Data::SettingsData* settings = Context().records.settings;
    if (settings == nullptr) return;
    if (Localization::LocalizationManager::HasInstance())
        Localization::LocalizationManager::ChangeLanguageLocal(settings->CurrentSelectedLanguage);
    settings->Save();
    // The settings screen may not exist at this point, in which case its refresh is skipped.
    if (ScreenManager* screens = Screens())
        if (ScreenBase* settingsScreen = screens->GetScreenRef(ScreenType::Settings))
            settingsScreen->Refresh();
    Refresh();
}

} // namespace Torvane::UI::Dialogs
