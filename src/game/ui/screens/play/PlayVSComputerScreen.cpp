/*
 * Builds and runs the screen where the player picks a level and a colour before a game against the
 * computer. The offline menu record holds both choices: the slider writes the level, the colour
 * buttons write the mode, and UpdateSelectedDifficultyData reads the level back to rebuild the
 * texts, the lock section and the play button. Build fills the handles that the later methods
 * check before use, and Display puts the stored choices into the controls. Start subscribes to
 * language and skin changes, which redraw the affected parts. Play checks the lock again, then
 * gives the screen manager a callback that saves the record, starts the game and swaps the
 * screens.
 */
#include "game/ui/screens/play/PlayVSComputerScreen.h"

#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/GameScreenData.h"
#include "game/data/screens/OfflineMenuData.h"
#include "game/data/screens/SettingsData.h"
#include "game/data/settings/BoardResources.h"
#include "game/gameplay/ai/AIParameters.h"
#include "game/gameplay/core/GameMode.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/components/ButtonAnimation.h"
#include "game/ui/components/ButtonSelector.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Torvane::UI {

namespace {

using Data::LocalPlayAsMode;
using Gameplay::AI::AIParameters;

// Kept as an int so the clamps below compare signed values; valid level indices run from 0 to
// LEVEL_COUNT - 1.
constexpr int LEVEL_COUNT = static_cast<int>(AIParameters::LEVEL_COUNT);
// Marks that no difficulty decrease is pending; Play both tests for it and writes it back to clear
// one.
constexpr std::uint8_t NO_DECREASE = Data::GamePreferences::NONE_INDEX;
constexpr float SLIDER_PULSE_TIME = 0.07f;

// Placement of the screen's blocks, from the top of the column, in design units.
constexpr float TITLE_TOP = Theme::Metrics::HEADER_HEIGHT + 24.0f;
// Each block's top follows from the block above, so a changed height moves everything below it.
// The record panel, for example, starts 240 + 760 = 1000 units plus the wide gap under TITLE_TOP.
// The play button is the exception: it is placed from the bottom and does not move with this
// chain.
constexpr float LEVEL_TOP = TITLE_TOP + 240.0f;
constexpr float LEVEL_HEIGHT = 760.0f;
constexpr float RECORD_TOP = LEVEL_TOP + LEVEL_HEIGHT + Theme::Spacing::WIDE_GAP;
constexpr float RECORD_HEIGHT = 420.0f;
constexpr float COLOUR_TOP = RECORD_TOP + RECORD_HEIGHT + Theme::Spacing::MARGIN;
constexpr float COLOUR_BUTTON_HEIGHT = 300.0f;
constexpr float PAWN_SIZE = 170.0f;

// "{0}{sep}{1}" of the level line, the counters and the rate.
std::string Joined(std::string_view first, std::string_view separator, std::string_view second) {
    std::string text;
    // Reserving the full length first means the three appends need no further growth.
    text.reserve(first.size() + separator.size() + second.size());
    text.append(first).append(separator).append(second);
    return text;
}

// Takes the top before the height, the reverse of Theme::TopBand, so that the calls in Build read
// from the top down.
Platform::RectLayoutSpec Band(float top, float height, float side = 0.0f) {
    return Theme::TopBand(height, top, side);
}

// One of three equal columns of a row, `index` from the leading side.
Platform::RectLayoutSpec Third(int index, float inset) {
    // The columns are set by anchors and so follow the row's width: index 1 spans from 1/3 to 2/3.
    // The negative size then makes each column narrower than its third by the inset, which leaves
    // the gaps between neighbours.
    Platform::RectLayoutSpec place;
    place.anchorMin = {static_cast<float>(index) / 3.0f, 0.0f};
    place.anchorMax = {static_cast<float>(index + 1) / 3.0f, 1.0f};
    place.sizeDelta = {-inset, 0.0f};
    return place;
}

// The folder set in the board resources wins; the built-in path is used without a data manager or
// when the configured folder is empty. Skins other than _2D take the 3D folder. The result has no
// trailing slash, so callers add one with the file name.
std::string PiecesFolder(Data::DataManager* data, Gameplay::Skins::SkinType skin) {
    const bool flat = skin == Gameplay::Skins::SkinType::_2D;
    if (data != nullptr) {
        const std::string& folder =
            flat ? data->boardResources().skin2DPieces() : data->boardResources().skin3DPieces();
        if (!folder.empty()) return folder;
    }
    return flat ? "pieces/2d" : "pieces/3d";
}

} // namespace

// Rounding to whole tenths comes first, and the format is chosen from the rounded value. A rate of
// 66.67 gives 667 tenths with remainder 7, so it prints "66.7"; 99.96 gives 1000 tenths with
// remainder 0, so it prints "100" and not "100.0".
std::string PlayVSComputerScreen::FormatRate(double rate) {
    // One decimal at most, halves away from zero as "0.#" rounds.
    const double tenths = std::round(rate * 10.0);
    char text[32];
    if (std::fmod(tenths, 10.0) == 0.0)
        std::snprintf(text, sizeof text, "%.0f", tenths / 10.0);
    else
        std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
    return text;
}

// Creates the widgets once and keeps handles to those that change later. Fixed texts are bound to
// their keys here, while the level line, the counters and the rate start empty and are filled by
// UpdateSelectedDifficultyData.
void PlayVSComputerScreen::Build() {
    using namespace Theme;
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());

    // The button is 1.5 icons square and its centre lies 0.75 icons in and down, so it touches the
    // left edge and lines up with the title band of the same height. The title's side inset of 1.7
    // icons keeps the two apart.
    ThemedButton back =
        Theme::Button(column, "m_btn_back", {}, ButtonStyle::Icon,
                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                         {Metrics::ICON_SIZE * 0.75f, -TITLE_TOP - Metrics::ICON_SIZE * 0.75f}),
                      "ui/icons/back");
    back.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            ScreenGoBack();
        })
        .Detach();
    BindText(Text(column, "Title", {}, TextRole::ScreenTitle,
                  Band(TITLE_TOP, Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.7f)),
             "play_vs_computer_title");

    // The level: its line, the slider and the lock.
    Platform::GameObject& level =
        Panel(column, "LevelPanel", PanelStyle::Panel, Band(LEVEL_TOP, LEVEL_HEIGHT)).GetGameObject();
    BindText(Text(level, "Caption", {}, TextRole::Caption, Band(Spacing::MARGIN, 60.0f, Spacing::MARGIN)),
             "choose_difficulty")
        .SetColor(Palette::TEXT_SECONDARY);
    Platform::Label& line = Text(level, "m_label_difficulty", {}, TextRole::SectionTitle,
                                 Band(Spacing::MARGIN + 84.0f, 200.0f, Spacing::MARGIN));
    // The line holds the level's number and name and, for some players, a second row with the Elo,
    // so it wraps and shrinks to fit its 200 units.
    line.SetWordWrap(true);
    line.SetAutoSize(true);
    line.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SECTION_TITLE);
    m_label_difficulty = Platform::Handle<Platform::Label>::From(line);

    // The side inset of 96 leaves room for the handle: centred on either end of the track, its 110
    // units reach 55 past it and stay inside the panel.
    Platform::GameObject& sliderObject = Node(level, "m_slider_Difficulty", Band(380.0f, 120.0f, 96.0f));
    Platform::RectLayoutSpec across = Fill();
    across.anchorMin = {0.0f, 0.5f};
    across.anchorMax = {1.0f, 0.5f};
    across.sizeDelta = {0.0f, 24.0f};
    Platform::GameObject& track = Node(sliderObject, "Track", across);
    Platform::Image& trackImage = track.AddComponent<Platform::Image>();
    trackImage.SetSprite(UiSprite("ui/controls/slider_track"));
    trackImage.SetColor(Platform::Color::White());
    // The fill starts with no width, as both its horizontal anchors are at 0; the slider takes it
    // over through SetFillRect.
    Platform::RectLayoutSpec fillPlace = Fill();
    fillPlace.anchorMax = {0.0f, 1.0f};
    Platform::GameObject& fill = Node(track, "Fill", fillPlace);
    Platform::Image& fillImage = fill.AddComponent<Platform::Image>();
    fillImage.SetSprite(UiSprite("ui/controls/slider_fill"));
    fillImage.SetColor(Palette::GOLD);
    Platform::GameObject& handle = Node(sliderObject, "Handle", At({0.0f, 0.5f}, {110.0f, 110.0f}));
    Platform::Image& handleImage = handle.AddComponent<Platform::Image>();
    handleImage.SetSprite(UiSprite("ui/controls/slider_handle"));
    m_slider_button_anim = Platform::Handle<Utility::UI::ButtonAnimation>::From(
        handle.AddComponent<Utility::UI::ButtonAnimation>());
    Platform::Slider& slider = sliderObject.AddComponent<Platform::Slider>();
    // The slider's value is the zero-based level index itself, so the range must follow the size
    // of the level table.
    slider.SetRange(0.0f, static_cast<float>(LEVEL_COUNT - 1));
    slider.SetWholeNumbers(true);
    slider.SetFillRect(fill.GetComponent<Platform::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<Platform::RectTransform>());
    // The start value is set without notice and before the handler is subscribed.
    // OnDifficultyChanged writes to the menu record, so a notice here would replace the player's
    // stored level with level 0.
    slider.SetValueWithoutNotify(0.0f);
    slider.ev_OnValueChanged.Subscribe([this](float value) { OnDifficultyChanged(value); }).Detach();
    m_slider = Platform::Handle<Platform::Slider>::From(slider);

    // Shown only for a locked level, when the play button is hidden; UpdateSelectedDifficultyData
    // switches the two together.
    Platform::GameObject& lock = Node(level, "m_LockSection", Band(560.0f, 140.0f, Spacing::MARGIN));
    Icon(lock, "LockIcon", "ui/icons/lock",
         At({0.0f, 0.5f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE}, {Metrics::ICON_SIZE / 2, 0.0f}),
         Palette::TEXT_SECONDARY);
    Platform::RectLayoutSpec lockText = Fill();
    // Moves the text's left edge past the icon and a gap, so that the two don't overlap.
    Platform::SetOffsetMin(lockText, {Metrics::ICON_SIZE + Spacing::GAP, 0.0f});
    Platform::Label& lockLabel =
        BindText(Text(lock, "LockText", {}, TextRole::Body, lockText, Platform::HorizontalAlignment::Left),
                 "level_locked_description");
    lockLabel.SetWordWrap(true);
    lockLabel.SetAutoSize(true);
    lockLabel.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    lockLabel.SetColor(Palette::TEXT_SECONDARY);
    m_LockSection = Platform::Handle<Platform::GameObject>::From(lock);

    // The record against the level: wins, draws and losses in a row, the win rate under them.
    Platform::GameObject& record =
        Panel(column, "RecordPanel", PanelStyle::Panel, Band(RECORD_TOP, RECORD_HEIGHT)).GetGameObject();
    BindText(Text(record, "Caption", {}, TextRole::Caption, Band(Spacing::MARGIN, 60.0f, Spacing::MARGIN)),
             "your_record")
        .SetColor(Palette::TEXT_SECONDARY);
    Platform::GameObject& counts =
        Node(record, "Counts", Band(Spacing::MARGIN + 84.0f, 110.0f, Spacing::GAP));
    // Makes one of the three counters; the index picks its column, and the text may shrink because
    // translated captions differ in length.
    const auto counter = [&](Platform::GameObject& parent, const char* name, int index,
                             Platform::Color colour) {
        Platform::Label& label = Text(parent, name, {}, TextRole::Body, Third(index, Spacing::GAP));
        label.SetAutoSize(true);
        label.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
        label.SetColor(colour);
        return Platform::Handle<Platform::Label>::From(label);
    };
    m_text_gamesWon = counter(counts, "m_text_gamesWon", 0, Palette::POSITIVE);
    m_text_gamesDraw = counter(counts, "m_text_gamesDraw", 1, Palette::TEXT_PRIMARY);
    m_text_gamesLost = counter(counts, "m_text_gamesLost", 2, Palette::NEGATIVE);
    // The counts end at 84 + 110 = 194 units under the margin, so starting at 220 leaves 26
    // between them and the rate.
    Platform::Label& rate = Text(record, "m_text_winRate", {}, TextRole::Counter,
                                 Band(Spacing::MARGIN + 220.0f, 110.0f, Spacing::MARGIN));
    rate.SetFontSize(TypeSize::SECTION_TITLE);
    m_text_winRate = Platform::Handle<Platform::Label>::From(rate);

    // The colour choice; the selector's index is the colour mode.
    BindText(Text(column, "PlayAsTitle", {}, TextRole::SectionTitle, Band(COLOUR_TOP, 90.0f)), "play_as");
    Platform::GameObject& colours = Node(column, "PlayAs", Band(COLOUR_TOP + 120.0f, COLOUR_BUTTON_HEIGHT));
    // The row stays inactive while the selector gets its settings and its buttons, and is switched
    // on again after the loop, when the list is complete.
    colours.SetActive(false);
    Utility::UI::ButtonSelector& selector = colours.AddComponent<Utility::UI::ButtonSelector>();
    // The selection comes from ShowSelectedColour with the stored mode, so the selector must not
    // choose a button by itself.
    selector.m_autoSelectOnStart = false;
    selector.m_textColorOn = Palette::TEXT_ON_ACCENT;
    selector.m_textColorOff = Palette::TEXT_PRIMARY;
    struct Choice {
        const char* name;
        const char* key;
        const char* pawn;
        LocalPlayAsMode mode;
    };
    // The order matters: a choice's place here must equal the value of its mode.
    // ShowSelectedColour uses the mode as an index into the frames, labels and selector buttons
    // filled by this loop, and ShowSkin lists its pawn sprites in the same order.
    static constexpr std::array<Choice, 3> CHOICES{{
        {"m_btn_PlayAs_white", "play_as_white", "m_img_pawn_white", LocalPlayAsMode::White},
        {"m_btn_PlayAs_random", "play_as_random", "m_img_pawn_random", LocalPlayAsMode::Random},
        {"m_btn_PlayAs_black", "play_as_black", "m_img_pawn_black", LocalPlayAsMode::Black},
    }};
    for (std::size_t i = 0; i < CHOICES.size(); ++i) {
        const Choice& choice = CHOICES[i];
        Platform::GameObject& object = Node(colours, choice.name, Third(static_cast<int>(i), Spacing::GAP));
        SlicedImage& frame = object.AddComponent<SlicedImage>();
        // Only a first corner is set here; ShowSelectedColour later gives the frame its sprite and
        // the corner that belongs to it.
        frame.SetCorner(SpriteCorner(PanelSprite(PanelStyle::Panel)), Radius::PANEL);
        Platform::Button& button = object.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&frame);
        // Copied so that the handler owns its mode and does not refer to the loop's variables.
        const LocalPlayAsMode mode = choice.mode;
        button.ev_OnClick
            .Subscribe([this, mode] {
                Context().PlaySound(Audio::SoundType::Tap);
                PlayAs(mode);
            })
            .Detach();
        // The pawn's centre lies 24 + 85 = 109 units under the top edge, so it covers 24 to 194 of
        // the button's 300. The label takes 210 to 280, which leaves 16 units between them.
        Platform::Image& pawn =
            Node(object, choice.pawn,
                 At({0.5f, 1.0f}, {PAWN_SIZE, PAWN_SIZE}, {0.0f, -(24.0f + PAWN_SIZE / 2)}))
                .AddComponent<Platform::Image>();
        // The picture must not take the taps meant for the button it lies on.
        pawn.SetRaycastTarget(false);
        m_pawns[i] = Platform::Handle<Platform::Image>::From(pawn);
        Platform::Label& label = BindText(
            Text(object, "Label", {}, TextRole::Button, BottomBand(70.0f, 20.0f, Spacing::UNIT)), choice.key);
        label.SetAutoSize(true);
        label.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BUTTON);
        m_colourLabels[i] = Platform::Handle<Platform::Label>::From(label);
        m_colourFrames[i] = Platform::Handle<SlicedImage>::From(frame);
        selector.buttons.push_back(Platform::Handle<Platform::Button>::From(button));
    }
    colours.SetActive(true);
    m_buttonSelector = Platform::Handle<Utility::UI::ButtonSelector>::From(selector);

    ThemedButton play =
        Theme::Button(column, "m_btn_play", {}, ButtonStyle::Primary,
                      BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN * 3, 0.0f), "ui/icons/play");
    play.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Play");
            Play();
        })
        .Detach();
    if (play.label != nullptr) BindText(*play.label, "play_upper");
    // The whole button object is kept, not just its Button component, because a locked level hides
    // all of it.
    m_btn_play = Platform::Handle<Platform::GameObject>::From(*play.object);
}

void PlayVSComputerScreen::Start() {
    ScreenBase::Start();
    // The level line and the record put their parts in the order of the language.
    m_languageChanged = Context().OnLanguageChanged([this] { UpdateSelectedDifficultyData(); });
    // A new skin needs other pawn pictures, which Refresh sets through ShowSkin.
    m_skinChanged =
        Data::SettingsData::OnSkinChanged().Subscribe([this](Data::SettingsData::SkinType) { Refresh(); });
}

// Both callbacks capture this screen, so they are dropped before the base class is torn down;
// otherwise a later language or skin change would call into a destroyed screen.
void PlayVSComputerScreen::OnDestroy() {
    m_skinChanged.Unsubscribe();
    m_languageChanged.Unsubscribe();
    ScreenBase::OnDestroy();
}

// On showing, the record's choices go into the controls before the base class runs its own display
// step. On hiding, the call is only passed on and the record is left as it is.
void PlayVSComputerScreen::Display(bool display, bool forced) {
    if (display) {
        if (Data::OfflineMenuData* menu = Context().records.offlineMenu) {
            // A stored level past the table reads as the last one, here and in what is stored next.
            menu->selectedDifficultyIndex =
                static_cast<std::uint8_t>(std::min<int>(menu->selectedDifficultyIndex, LEVEL_COUNT - 1));
            // The mode's value is the button's index; this only redraws the choice and writes
            // nothing to the record.
            ShowSelectedColour(static_cast<int>(menu->playAsMode));
            // Moving the slider runs the level change.
            if (Platform::Slider* slider = m_slider.Get())
                slider->SetValue(static_cast<float>(menu->selectedDifficultyIndex));
        }
    }
    ScreenBase::Display(display, forced);
}

void PlayVSComputerScreen::Refresh() {
    UpdateSelectedDifficultyData();
    ShowSkin();
}

// Picks the three pawn pictures for the current skin; without a settings record the 3D pieces are
// used. The path is the folder plus the name, such as "pieces/2d/white_pawn" with the built-in
// folder.
void PlayVSComputerScreen::ShowSkin() {
    const Data::SettingsData* settings = Context().records.settings;
    const auto skin = settings != nullptr ? settings->gameSkinType : Gameplay::Skins::SkinType::_3D;
    const std::string folder = PiecesFolder(Context().data, skin);
    static constexpr std::array<const char*, 3> PAWNS{"/white_pawn", "/pawn_random", "/black_pawn"};
    // The 2D pawns are drawn at nine tenths, 153 of the 170 units. The scale is set again for both
    // skins, so a change back to 3D restores the full size.
    const float scale = skin == Gameplay::Skins::SkinType::_2D ? 0.9f : 1.0f;
    for (std::size_t i = 0; i < m_pawns.size(); ++i) {
        Platform::Image* pawn = m_pawns[i].Get();
        if (pawn == nullptr) continue;
        pawn->SetSprite(Theme::UiSprite(folder + PAWNS[i]));
        pawn->GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void PlayVSComputerScreen::ScreenGoBack() {
    if (ScreenManager* screens = Screens()) {
        screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::MainMenu);
    }
}

// The mode indexes the breadcrumb table without a range check, so it must be one of the three
// listed values, as the buttons in Build pass.
void PlayVSComputerScreen::PlayAs(LocalPlayAsMode mode) {
    static constexpr std::array<const char*, 3> CRUMBS{"Tap: PlayAsWhite ", "Tap: PlayAsRandom",
                                                       "Tap: PlayAsBlack"};
    Context().Breadcrumb(CRUMBS[static_cast<std::size_t>(mode)]);
    // Kept in memory only: a level change or a saved game stores it.
    if (Data::OfflineMenuData* menu = Context().records.offlineMenu) menu->playAsMode = mode;
    ShowSelectedColour(static_cast<int>(mode));
}

// Marks one colour button as chosen and the other two as not, in both the selector and the theme's
// sprites. It can be called again with the same index, since each call sets the full look of all
// three buttons.
void PlayVSComputerScreen::ShowSelectedColour(int index) {
    // A stored mode outside the three plays as White.
    if (index < 0 || index >= static_cast<int>(m_colourFrames.size())) index = 0;
    if (Utility::UI::ButtonSelector* selector = m_buttonSelector.Get()) {
        selector->SelectButton(index);
        selector->SelectedIndex = index;
    }
    for (std::size_t i = 0; i < m_colourFrames.size(); ++i) {
        Theme::SlicedImage* frame = m_colourFrames[i].Get();
        if (frame == nullptr) continue;
        const bool selected = static_cast<int>(i) == index;
        const std::string_view sprite =
            Theme::ButtonSprite(selected ? Theme::ButtonStyle::Primary : Theme::ButtonStyle::Secondary);
        frame->SetSprite(Theme::UiSprite(sprite));
        if (Platform::Label* label = m_colourLabels[i].Get())
            label->SetColor(Theme::ButtonTextColor(selected ? Theme::ButtonStyle::Primary
                                                            : Theme::ButtonStyle::Secondary));
        // The corner depends on the sprite, and the two button styles use different ones, so it is
        // set again with each change of sprite.
        frame->SetCorner(Theme::SpriteCorner(sprite), Theme::Radius::PANEL);
    }
}

// Runs for a drag and also when Display moves the slider. The level goes into the record first,
// because UpdateSelectedDifficultyData at the end reads it from there and not from the slider.
void PlayVSComputerScreen::OnDifficultyChanged(float value) {
    Data::OfflineMenuData* menu = Context().records.offlineMenu;
    // Rounded halves to even, and kept inside the level table whatever the slider's range.
    const int level = std::clamp(static_cast<int>(std::nearbyint(value)), 0, LEVEL_COUNT - 1);
    if (menu != nullptr) {
        menu->selectedDifficultyIndex = static_cast<std::uint8_t>(level);
        const Data::LevelProgress* progress =
            Context().data != nullptr ? Context().data->playerProgress().GetLevelProgress(level) : nullptr;
        // A locked level can be selected and looked at, but only an unlocked one with a progress
        // entry is saved from here. The save covers the whole record, so a colour chosen earlier
        // is stored with it.
        if (progress != nullptr && !progress->IsLocked) menu->Save();
    }
    Context().PlaySound(Audio::SoundType::Slider);
    if (Utility::UI::ButtonAnimation* pulse = m_slider_button_anim.Get())
        pulse->PlayAnimation(SLIDER_PULSE_TIME);
    UpdateSelectedDifficultyData();
}

// Without a menu record the first level is shown, wherever the slider stands. The upper limit is
// applied here too, because a refresh may read the record before Display has corrected it; the
// index is unsigned, so it needs no lower limit.
int PlayVSComputerScreen::SelectedLevel() const {
    const Data::OfflineMenuData* menu = Context().records.offlineMenu;
    return menu != nullptr ? std::min<int>(menu->selectedDifficultyIndex, LEVEL_COUNT - 1) : 0;
}

// Rebuilds all that depends on the level: the composed texts, kept in m_texts, then the lock
// state, and last the widgets. It changes no stored data, so it can be called at any time, as
// Play, Refresh and the language handler do.
void PlayVSComputerScreen::UpdateSelectedDifficultyData() {
    const int index = SelectedLevel();
    // Players count levels from 1, while the tables and AIElo take the zero-based index.
    const std::string number = std::to_string(index + 1);
    const std::string name = Localized(AIParameters::LevelAt(index).levelName);
    const Data::LevelProgress* found =
        Context().data != nullptr ? Context().data->playerProgress().GetLevelProgress(index) : nullptr;
    // A copy with a fallback: without a data manager or an entry for the level, a new
    // LevelProgress is used, so the code below needs no null checks.
    const Data::LevelProgress progress = found != nullptr ? *found : Data::LevelProgress(true);
    // The sum is made in 64 bits, so three large 32-bit counters cannot overflow it.
    const std::int64_t total = std::int64_t{progress.GamesWon} + progress.GamesDraw + progress.GamesLost;
    // Draws count as games but not as wins: 7 won, 2 drawn and 3 lost give 7 / 12, shown as
    // "58.3%". With no games played the rate is 0, which avoids a division by zero.
    const double rate =
        total > 0 ? static_cast<double>(progress.GamesWon) / static_cast<double>(total) * 100.0 : 0.0;
    const bool arabic = Context().RightToLeft();

    const bool showElo =
        Context().data != nullptr &&
        Context().data->abTestData().GetABTest(Data::ABTestId::ELO_RATINGS).Group == Data::ABGroup::B;
    // Right-to-left languages get the parts in reverse order: index 2 reads as "3 - name" or as
    // "name - 3". The counters and the win rate below swap their parts in the same way.
    std::string line = arabic ? Joined(name, " - ", number) : Joined(number, " - ", name);
    // Only group B of the Elo test sees the rating, on a second row under the name.
    if (showElo)
        line = Joined(
            line, "\n",
            Localized("elo_value", {{"{value}", std::to_string(Data::GamePreferences::AIElo(index))}}));
    const auto counted = [&](std::string_view key, std::int32_t count) {
        return arabic ? Joined(std::to_string(count), " ", Localized(key))
                      : Joined(Localized(key), " ", std::to_string(count));
    };
    m_texts.level = line;
    m_texts.won = counted("games_won", progress.GamesWon);
    m_texts.draw = counted("games_draw", progress.GamesDraw);
    m_texts.lost = counted("games_lost", progress.GamesLost);
    m_texts.winRate = arabic ? Joined(FormatRate(rate), "% ", Localized("win_rate"))
                             : Joined(Localized("win_rate"), " ", Joined(FormatRate(rate), "", "%"));
    m_locked = progress.IsLocked;

    const auto show = [](const Platform::Handle<Platform::Label>& label, const std::string& text) {
        if (Platform::Label* target = label.Get()) target->SetText(text);
    };
    show(m_label_difficulty, m_texts.level);
    show(m_text_gamesWon, m_texts.won);
    show(m_text_gamesDraw, m_texts.draw);
    show(m_text_gamesLost, m_texts.lost);
    show(m_text_winRate, m_texts.winRate);
    // Both follow the same flag, so the lock text and the play button are never switched on
    // together.
    if (Platform::GameObject* lock = m_LockSection.Get()) lock->SetActive(m_locked);
    if (Platform::GameObject* play = m_btn_play.Get()) play->SetActive(!m_locked);
}

// The texts and the lock are refreshed first, so the check below uses the current progress and not
// the state of the last redraw. Nothing is saved or started when the level is locked or there is
// no screen manager.
void PlayVSComputerScreen::Play() {
    // The button is hidden on a locked level; a stale tap starts nothing either.
    UpdateSelectedDifficultyData();
    if (m_locked) return;
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    // Navigate rather than ChangeScreen: the records and the mode are set even while the game screen is not
    // built, and the manager then says so and keeps this screen up.
    screens->Navigate(ScreenTransition::EnterGame, [this, screens](bool adShown) {
        // A pending difficulty decrease survives only while MatchAIDifficultyDecrease still holds;
        // otherwise it is cleared before the game starts.
        const std::uint8_t decrease = Data::GamePreferences::DecreaseAIDifficultyIndex();
        if (decrease != NO_DECREASE && !Data::GamePreferences::MatchAIDifficultyDecrease())
            Data::GamePreferences::SetDecreaseAIDifficultyIndex(NO_DECREASE);
        // Stores a colour that PlayAs has so far kept in memory only.
        if (Data::OfflineMenuData* menu = Context().records.offlineMenu) menu->Save();
        // A player who has just seen an ad on the way in gets no reward offer when the game screen
        // is displayed.
        if (Data::GameScreenData* game = Context().records.gameScreen)
            game->RewardOfferAllowedOnDisplay = !adShown;
        // The mode is set before startGame runs, so the game starts as one against the computer.
        // Both steps are optional: the manager may not exist and the callback may be unset.
        if (Gameplay::Core::GameplayManager::HasInstance())
            Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(Gameplay::GameMode::HumanVSAI);
        if (Context().startGame) Context().startGame();
        // This screen closes only if there is a game screen to take its place, so the player is
        // never left without one.
        if (screens->GetScreenRef(ScreenType::Game) != nullptr) screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::Game);
    });
}

} // namespace Torvane::UI
