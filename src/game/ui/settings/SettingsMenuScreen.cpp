/*
 * Builds the settings screen in code and keeps it in step with the player's settings record. Build
 * creates the controls and stores handles to them, and Start then subscribes the handlers through
 * those handles. Showing the screen loads the record, selects the skin chip, lays out the rows and
 * calls Refresh to copy the record into the texts and switches. In the other direction, a changed
 * switch or tapped skin chip writes its field to the record and saves at once. The A/B test groups
 * decide which rows appear and what the sound switch mutes, so Layout, Refresh and the sound
 * handler each ask for them afresh.
 */
#include "game/ui/settings/SettingsMenuScreen.h"

#include "game/ui/settings/SettingsSwitch.h"

#include "game/audio/AudioManager.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/SettingsData.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/components/ButtonSelector.h"
#include "game/ui/components/SliderToggle.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "platform/app/AppInfo.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

namespace Torvane::UI {

using namespace Theme;
using Data::ABGroup;
using Data::ABTestId;

namespace {

constexpr float ROW_HEIGHT = 150.0f;
constexpr float ROW_GAP = Spacing::UNIT;
constexpr float CHIP_WIDTH = 210.0f;
constexpr float CHIP_HEIGHT = 140.0f;
constexpr float LANGUAGE_BUTTON_WIDTH = 460.0f;
constexpr float BOTTOM_BUTTONS = 2.0f * Metrics::BUTTON_HEIGHT + Spacing::GAP;
constexpr float INFO_HEIGHT = 80.0f;
// Clears the back button: its centre lies one icon size below the header and it is 1.5 icons tall,
// so it ends 1.75 icons below the header. The panel starts at 2.5, leaving three quarters of an
// icon between them.
constexpr float TOP = Metrics::HEADER_HEIGHT + Metrics::ICON_SIZE * 2.5f;

// Falls back to group A without a data manager. Both tests below read A as off, so their rows stay
// hidden in that case.
ABGroup Group(ABTestId test) {
    return Data::DataManager::HasInstance() ? Data::DataManager::abTestData().GetABTest(test).Group
                                            : ABGroup::A;
}

// Only group B turns the music option on; a later group does not, unlike in CapturableTest.
bool MusicTest() {
    return Group(ABTestId::BACKGROUND_MUSIC) == ABGroup::B;
}

// Compares by enumerator value, so B and every group numbered above it show the capturable-piece
// switches.
bool CapturableTest() {
    return static_cast<int>(Group(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES)) >= static_cast<int>(ABGroup::B);
}

// Gives the breadcrumbs a capitalised value; fmt would print a bool as "true" or "false".
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

// The widths are minimums: a version longer than 15 characters or an id longer than 5 is printed
// whole and pushes the rest to the right. Version "1.2.3" is followed by ten spaces of padding
// before " ID:".
std::string SettingsMenuScreen::InfoText(std::string_view version, std::string_view userId) {
    return fmt::format("v{:<15} ID:{:>5}", version, userId);
}

// May be null, so callers test the result before using it. It is fetched again for each use
// instead of being kept in a member.
Data::SettingsData* SettingsMenuScreen::Settings() const {
    return Context().records.settings;
}

// Creates the row at the top of its parent and records it in m_rows; its real vertical position
// comes from Layout. Rows appear in the order of these calls. `visible` is stored as a plain
// function pointer and asked again at each Layout, so a row can come or go without a rebuild.
Platform::GameObject& SettingsMenuScreen::AddRow(Platform::GameObject& parent, std::string name,
                                                 bool (*visible)(), int lines) {
    // A row of several lines includes the gaps between them: two lines take 2 * 150 plus one
    // ROW_GAP. This keeps the row's inner spacing equal to the spacing between separate rows.
    const float height = ROW_HEIGHT * static_cast<float>(lines) + ROW_GAP * static_cast<float>(lines - 1);
    Platform::GameObject& row = Node(parent, std::move(name), TopBand(height));
    m_rows.push_back({Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(row)),
                      height, visible});
    return row;
}

// Creates the label without text and registers it in m_texts under its key; Refresh fills it in
// through m_texts.Apply.
Platform::Label& SettingsMenuScreen::AddRowLabel(Platform::GameObject& row, std::string key, float top) {
    Platform::RectLayoutSpec place = TopBand(ROW_HEIGHT, top);
    // Only the horizontal offsets change, and the vertical ones are read back from the band. The
    // right side keeps the width of the language button free in every row, so that a long text
    // wraps before it reaches the control.
    Platform::SetOffsetMin(place, {Spacing::MARGIN, Platform::OffsetMin(place).y});
    Platform::SetOffsetMax(
        place, {-(Spacing::MARGIN + LANGUAGE_BUTTON_WIDTH + Spacing::GAP), Platform::OffsetMax(place).y});
    Platform::Label& label =
        Text(row, "Label", {}, TextRole::Body, place, Platform::HorizontalAlignment::Left);
    label.SetWordWrap(true);
    m_texts.Add(&label, std::move(key));
    return label;
}

// Passes the height of a single line, not of the whole row, so in a two-line row the switch is
// centred on the first line, next to its label.
Utility::UI::SliderToggle& SettingsMenuScreen::AddSwitch(Platform::GameObject& row) {
    return AddSettingsSwitch(row, ROW_HEIGHT);
}

// Each control's handle is stored here for Start, Display and Refresh to use. Labels with a fixed
// key go into m_texts, while the info line and the language button's caption are set separately
// because their content is computed.
void SettingsMenuScreen::Build() {
    Platform::GameObject& root = screenObj()->GetGameObject();
    Node(root, "Background", Fill()).AddComponent<Platform::Image>().SetColor(Palette::BACKGROUND);
    Platform::GameObject& column = Node(root, "Column", Fill());
    column.AddComponent<ContentColumn>();

    ThemedButton back =
        Theme::Button(column, "BackButton", {}, ButtonStyle::Icon,
                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                         {Metrics::ICON_SIZE * 0.75f, -Metrics::HEADER_HEIGHT - Metrics::ICON_SIZE}),
                      "ui/icons/back");
    m_backButton = Platform::Handle<Platform::Button>::From(*back.button);
    Platform::Label& title =
        Text(column, "Title", {}, TextRole::ScreenTitle,
             TopBand(120.0f, Metrics::HEADER_HEIGHT + Metrics::ICON_SIZE * 0.4f, Metrics::ICON_SIZE * 1.6f));
    m_texts.Add(&title, "settings_title");

    // One row high for now; Layout stretches the panel to fit the rows that are shown.
    SlicedImage& options = Panel(column, "Options", PanelStyle::Panel, TopBand(ROW_HEIGHT, TOP));
    m_containerOptions = Platform::Handle<Platform::RectTransform>::From(
        Platform::EnsureRectTransform(options.GetGameObject()));
    Platform::GameObject& panel = options.GetGameObject();

    Platform::GameObject& moves = AddRow(panel, "DisplayMoves");
    AddRowLabel(moves, "option_display_moves");
    m_slider_DisplayMoves = Platform::Handle<Utility::UI::SliderToggle>::From(AddSwitch(moves));

    Platform::GameObject& highlight = AddRow(panel, "HighlightPieces");
    AddRowLabel(highlight, "option_highlight_pieces");
    m_slider_HighlightPieces = Platform::Handle<Utility::UI::SliderToggle>::From(AddSwitch(highlight));

    Platform::GameObject& sounds = AddRow(panel, "EnableSounds");
    m_labelSounds = Platform::Handle<Platform::Label>::From(AddRowLabel(sounds, "option_sounds"));
    m_slider_EnableSounds = Platform::Handle<Utility::UI::SliderToggle>::From(AddSwitch(sounds));

    Platform::GameObject& music = AddRow(panel, "EnableMusic", &MusicTest);
    // AddRow has just appended the music row, so back() refers to it. Another AddRow call placed
    // before this line would make the handle point at the wrong row.
    m_container_EnableMusic = m_rows.back().rect;
    AddRowLabel(music, "option_music");
    m_slider_EnableMusic = Platform::Handle<Utility::UI::SliderToggle>::From(AddSwitch(music));

    Platform::GameObject& capturable = AddRow(panel, "CapturablePieces", &CapturableTest, 2);
    m_group_capturablePieces = m_rows.back().rect;
    AddRowLabel(capturable, "option_highlight_self_capturable");
    m_slider_highlightSelfCapturablePieces =
        Platform::Handle<Utility::UI::SliderToggle>::From(AddSwitch(capturable));
    // The second line is a child of the capturable row and has no entry of its own in m_rows, so
    // one visibility test shows or hides both switches. Its offset of one row height plus one gap
    // matches the height AddRow computed for two lines.
    Platform::GameObject& opponentRow =
        Node(capturable, "Opponent", TopBand(ROW_HEIGHT, ROW_HEIGHT + ROW_GAP));
    AddRowLabel(opponentRow, "option_highlight_opponent_capturable");
    m_slider_highlightOpponentCapturablePieces =
        Platform::Handle<Utility::UI::SliderToggle>::From(AddSwitch(opponentRow));

    // The skin choice: the selector's index is the skin type (3D first, then 2D).
    Platform::GameObject& skins = AddRow(panel, "Skin");
    AddRowLabel(skins, "option_pieces");
    // The width holds two chips and the gap between them. The horizontal offset is half that width
    // plus the margin, which leaves the selector's right edge one margin inside the row.
    Platform::GameObject& selectorNode =
        Node(skins, "SkinSelector",
             At({1.0f, 1.0f}, {2.0f * CHIP_WIDTH + Spacing::UNIT, CHIP_HEIGHT},
                {-(Spacing::MARGIN + CHIP_WIDTH + Spacing::UNIT / 2.0f), -ROW_HEIGHT / 2.0f}));
    // Kept inactive while the selector receives its buttons, sprites and colours, and activated
    // below once all of them are set.
    selectorNode.SetActive(false);
    auto& selector = selectorNode.AddComponent<Utility::UI::ButtonSelector>();
    // Chip 0 is anchored to the selector's left edge and shifted right by half its width, 105;
    // chip 1 is anchored to the right edge and shifted left by 105. They cover 0 to 210 and 210 +
    // UNIT to 420 + UNIT, so exactly one UNIT separates them.
    for (int i = 0; i < 2; ++i) {
        const bool is3d = i == 0;
        Platform::GameObject& chip = Node(selectorNode, is3d ? "Skin3d" : "Skin2d",
                                          At({static_cast<float>(i), 0.5f}, {CHIP_WIDTH, CHIP_HEIGHT},
                                             {is3d ? CHIP_WIDTH / 2.0f : -CHIP_WIDTH / 2.0f, 0.0f}));
        Platform::Image& image = chip.AddComponent<Platform::Image>();
        Platform::Button& button = chip.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&image);
        Platform::Label& label = Text(chip, "Label", {}, TextRole::Button, Fill(Spacing::UNIT));
        label.SetWordWrap(false);
        m_texts.Add(&label, is3d ? "skin_3d" : "skin_2d");
        // The push order matters: Display hands the saved skin type to SelectButton as an index
        // into this list.
        selector.buttons.push_back(Platform::Handle<Platform::Button>::From(button));
        (is3d ? m_button_Skin3d : m_button_Skin2d) = Platform::Handle<Platform::Button>::From(button);
    }
    selector.m_selector_on = UiSprite("ui/controls/chip_selected");
    selector.m_selector_off = UiSprite("ui/controls/chip");
    selector.m_textColorOn = ButtonTextColor(ButtonStyle::Primary);
    selector.m_textColorOff = Palette::TEXT_PRIMARY;
    // Display makes the selection itself, after it has loaded the saved skin.
    selector.m_autoSelectOnStart = false;
    selectorNode.SetActive(true);
    m_skinButtonSelector = Platform::Handle<Utility::UI::ButtonSelector>::From(selector);

    Platform::GameObject& language = AddRow(panel, "Language");
    AddRowLabel(language, "option_language");
    ThemedButton languageButton =
        Theme::Button(language, "LanguageButton", {}, ButtonStyle::Secondary,
                      At({1.0f, 1.0f}, {LANGUAGE_BUTTON_WIDTH, ROW_HEIGHT - Spacing::GAP},
                         {-(Spacing::MARGIN + LANGUAGE_BUTTON_WIDTH / 2.0f), -ROW_HEIGHT / 2.0f}));
    m_languageButton = Platform::Handle<Platform::Button>::From(*languageButton.button);
    m_languageSaveButtonText = Platform::Handle<Platform::Label>::From(*languageButton.label);

    // Placed one button height and one gap above the privacy button, which in turn stands above
    // the info line. A change to INFO_HEIGHT moves both buttons.
    ThemedButton reset =
        Theme::Button(column, "ResetStatsButton", {}, ButtonStyle::Secondary,
                      BottomBand(Metrics::BUTTON_HEIGHT,
                                 Spacing::MARGIN + INFO_HEIGHT + Metrics::BUTTON_HEIGHT + Spacing::GAP),
                      "ui/icons/reset");
    m_button_resetStats = Platform::Handle<Platform::Button>::From(*reset.button);
    m_texts.Add(reset.label, "reset_stats");
    ThemedButton privacy =
        Theme::Button(column, "PrivacyButton", {}, ButtonStyle::Secondary,
                      BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN + INFO_HEIGHT), "ui/icons/info");
    m_button_privacySettings = Platform::Handle<Platform::Button>::From(*privacy.button);
    m_texts.Add(privacy.label, "privacy_options");

    Platform::Label& info =
        Text(column, "Info", {}, TextRole::Caption, BottomBand(INFO_HEIGHT, Spacing::UNIT));
    info.SetWordWrap(false);
    m_infoLabel = Platform::Handle<Platform::Label>::From(info);
    // Places the rows for the test groups known now. Display runs it again, as the groups may have
    // changed by the time the screen is shown.
    Layout();
}

// Relies on the handles Build stored; a control whose handle is empty is simply left unwired. The
// subscriptions are detached, so the screen keeps no tokens for them, and their handlers capture
// `this`.
void SettingsMenuScreen::Start() {
    ScreenBase::Start();
    if (Platform::Button* back = m_backButton.Get())
        back->ev_OnClick.Subscribe([this] { ScreenGoBack(); }).Detach();
    if (Platform::Button* language = m_languageButton.Get())
        language->ev_OnClick
            .Subscribe([this] {
                Context().Breadcrumb("Tap: Language (SettingsMenu)");
                if (ScreenManager* screens = Screens())
                    screens->ShowScreen(ScreenType::LanguageSelectorDialog);
            })
            .Detach();
    // These four switches only store a flag, so they share WireSwitch. Sounds and music have
    // handlers of their own because they must also mute audio.
    WireSwitch(m_slider_DisplayMoves.Get(), "DisplayMoves", &Data::SettingsData::displayPieceMoves);
    WireSwitch(m_slider_HighlightPieces.Get(), "HighlightPieces", &Data::SettingsData::highlightPieces);
    WireSwitch(m_slider_highlightSelfCapturablePieces.Get(), "HighlightSelfCapturablePieces",
               &Data::SettingsData::highlightSelfCapturablePieces);
    WireSwitch(m_slider_highlightOpponentCapturablePieces.Get(), "HighlightOpponentCapturablePieces",
               &Data::SettingsData::highlightOpponentCapturablePieces);
    if (Utility::UI::SliderToggle* sounds = m_slider_EnableSounds.Get())
        sounds->OnValueChanged.Subscribe([this](bool value) { OnSoundsChanged(value); }).Detach();
    if (Utility::UI::SliderToggle* music = m_slider_EnableMusic.Get())
        music->OnValueChanged.Subscribe([this](bool value) { OnMusicChanged(value); }).Detach();
    if (Platform::Button* skin2d = m_button_Skin2d.Get())
        skin2d->ev_OnClick
            .Subscribe(
                [this] { OnSkinChosen(static_cast<int>(Data::SettingsData::SkinType::_2D), "Skin2d"); })
            .Detach();
    if (Platform::Button* skin3d = m_button_Skin3d.Get())
        skin3d->ev_OnClick
            .Subscribe(
                [this] { OnSkinChosen(static_cast<int>(Data::SettingsData::SkinType::_3D), "Skin3d"); })
            .Detach();
    if (Platform::Button* reset = m_button_resetStats.Get())
        reset->ev_OnClick
            .Subscribe([this] {
                if (ScreenManager* screens = Screens()) screens->ShowScreen(ScreenType::ResetStatsDialog);
            })
            .Detach();
    if (Platform::Button* privacy = m_button_privacySettings.Get())
        privacy->ev_OnClick
            .Subscribe([this] {
                if (ScreenManager* screens = Screens()) screens->ShowScreen(ScreenType::PrivacyOptionsDialog);
            })
            .Detach();
}

// Connects a switch to one bool of the settings record, chosen by a pointer to member. The record
// is looked up when the switch changes, not when it is wired, so a record that appears later or is
// replaced is still the one written.
void SettingsMenuScreen::WireSwitch(Utility::UI::SliderToggle* toggle, std::string_view name,
                                    bool Data::SettingsData::*field) {
    if (toggle == nullptr) return;
    // The name is copied into a string owned by the handler, since the string_view parameter need
    // not outlive this call.
    toggle->OnValueChanged
        .Subscribe([this, name = std::string(name), field](bool value) {
            Context().Breadcrumb(fmt::format("Tap: {} (SettingsMenu) | VALUE: {}", name, TrueFalse(value)));
            if (Data::SettingsData* settings = Settings()) settings->*field = value;
            Save();
        })
        .Detach();
}

// The setting says whether sound is on and the audio calls take whether it is muted, hence the
// negation. In the music test the switch governs effects only, because music has its own: turning
// it off calls MuteChannel(Sfx, true). Outside the test it governs everything and calls
// MuteMaster(true). The choice is stored even when there is no audio manager.
void SettingsMenuScreen::OnSoundsChanged(bool value) {
    Context().Breadcrumb(fmt::format("Tap: EnableSounds (SettingsMenu) | VALUE: {}", TrueFalse(value)));
    if (Data::SettingsData* settings = Settings()) settings->SoundsInApp = value;
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) {
        if (MusicTest())
            audio->MuteChannel(Audio::AudioChannel::Sfx, !value);
        else
            audio->MuteMaster(!value);
    }
    Save();
}

// Mutes only the game music channel, leaving the effects to the sounds switch.
void SettingsMenuScreen::OnMusicChanged(bool value) {
    Context().Breadcrumb(fmt::format("Tap: EnableMusic (SettingsMenu) | VALUE: {}", TrueFalse(value)));
    if (Data::SettingsData* settings = Settings()) settings->MusicInApp = value;
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
        audio->MuteChannel(Audio::AudioChannel::GameMusic, !value);
    Save();
}

void SettingsMenuScreen::OnSkinChosen(int index, std::string_view name) {
    Context().Breadcrumb(fmt::format("Tap: {} (SettingsMenu)", name));
    if (Data::SettingsData* settings = Settings()) {
        // Set before SaveSkinSelection, which takes no argument and so has to find the new skin in
        // the record.
        settings->gameSkinType = static_cast<Data::SettingsData::SkinType>(index);
        settings->SaveSkinSelection();
    }
    Save();
}

void SettingsMenuScreen::Save() {
    if (Data::SettingsData* settings = Settings()) settings->Save();
}

// Stacks the visible rows from the top and sizes the panel around them. A hidden row is
// deactivated and takes no space, so the rows after it move up. With both tests off five single
// rows remain: y ends at 5 * (150 + ROW_GAP) and the panel is 750 plus six gaps high. It can be
// run repeatedly, since each position is computed from zero.
void SettingsMenuScreen::Layout() {
    float y = 0.0f;
    for (const Row& row : m_rows) {
        Platform::RectTransform* rect = row.rect.Get();
        if (rect == nullptr) continue;
        const bool shown = row.visible == nullptr || row.visible();
        rect->GetGameObject().SetActive(shown);
        if (!shown) continue;
        Platform::RectLayoutSpec spec = rect->Spec();
        // Negative because the rows hang down from the panel's top edge while y grows upwards.
        spec.anchoredPosition = {spec.anchoredPosition.x, -(y + ROW_GAP)};
        rect->SetSpec(spec);
        y += row.height + ROW_GAP;
    }
    if (Platform::RectTransform* options = m_containerOptions.Get()) {
        Platform::RectLayoutSpec spec = options->Spec();
        // y already includes a gap above each row; this adds the one below the last.
        spec.sizeDelta = {spec.sizeDelta.x, y + ROW_GAP};
        options->SetSpec(spec);
    }
}

// Hiding needs nothing beyond the base class. When showing, Load comes before the skin selection
// and Refresh, since both read the record.
void SettingsMenuScreen::Display(bool display, bool forced) {
    ScreenBase::Display(display, forced);
    if (!display) return;
    if (Platform::Label* info = m_infoLabel.Get()) {
        const std::string userId = Context().data != nullptr && Data::DataManager::HasInstance()
                                       ? Data::DataManager::userData().userID
                                       : std::string();
        info->SetText(InfoText(Platform::AppInfo::Version(), userId));
    }
    Data::SettingsData* settings = Settings();
    if (settings != nullptr) settings->Load();
    // The skin chip is selected only here; Refresh updates the switches but leaves the selector
    // alone.
    if (Utility::UI::ButtonSelector* selector = m_skinButtonSelector.Get();
        selector != nullptr && settings != nullptr)
        selector->SelectButton(static_cast<int>(settings->gameSkinType));
    Layout();
    Refresh();
}

// Direction and texts are applied even without a settings record; only the parts that show its
// values are skipped.
void SettingsMenuScreen::Refresh() {
    ApplyDirection(Context().RightToLeft());
    m_texts.Apply(Context());
    const Data::SettingsData* settings = Settings();
    if (settings == nullptr) return;
    const bool musicTest = MusicTest();
    // Must follow m_texts.Apply, which writes this label's registered key, "option_sounds", each
    // time. In the music test the label then names the effects alone, matching what
    // OnSoundsChanged mutes.
    if (Platform::Label* sounds = m_labelSounds.Get())
        sounds->SetText(Context().Text(musicTest ? "option_sfx" : "option_sounds"));
    // Outside the test Layout hides the music row, so its switch is left as it is.
    if (musicTest)
        if (Utility::UI::SliderToggle* music = m_slider_EnableMusic.Get())
            music->SetValue(settings->MusicInApp, false, false);
    if (Platform::Label* language = m_languageSaveButtonText.Get()) {
        const std::string_view code = Localization::LanguageCode(settings->CurrentSelectedLanguage);
        // The localisation manager supplies the language's name when there is one. Otherwise the
        // name is looked up as an ordinary text: code "fr" would use the key "language_name_fr".
        std::string name = Localization::LocalizationManager::HasInstance()
                               ? Localization::LocalizationManager::GetLanguageName(code)
                               : Context().Text(fmt::format("language_name_{}", code));
        language->SetText(std::move(name));
    }
    const auto set = [](const Platform::Handle<Utility::UI::SliderToggle>& handle, bool value) {
        if (Utility::UI::SliderToggle* toggle = handle.Get()) toggle->SetValue(value, false, false);
    };
    set(m_slider_DisplayMoves, settings->displayPieceMoves);
    set(m_slider_EnableSounds, settings->SoundsInApp);
    set(m_slider_HighlightPieces, settings->highlightPieces);
    set(m_slider_highlightSelfCapturablePieces, settings->highlightSelfCapturablePieces);
    set(m_slider_highlightOpponentCapturablePieces, settings->highlightOpponentCapturablePieces);
}

// Requests the chosen language on every exit, whether or not the player changed it, and before the
// screen closes. Without a record or a localisation manager that step is skipped and the screen
// still closes.
void SettingsMenuScreen::ScreenGoBack() {
    Context().Breadcrumb("Tap: Back (SettingsMenu)");
    if (const Data::SettingsData* settings = Settings();
        settings != nullptr && Localization::LocalizationManager::HasInstance())
        Localization::LocalizationManager::ChangeLanguage(settings->CurrentSelectedLanguage);
    if (ScreenManager* screens = Screens()) {
        screens->CloseScreen(1);
        screens->OpenLastVisited();
    }
}

} // namespace Torvane::UI
