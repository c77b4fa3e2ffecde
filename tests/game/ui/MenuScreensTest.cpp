/*
 * Opens the settings screen and the menu dialogs in the full game scene, clicks their controls and
 * checks what was stored, logged and displayed. The shared fixture opens screens, clicks and
 * waits; a test then compares the live settings object with the saved preferences, because a
 * choice can be live before it is saved. Results that cannot happen in a test run, such as opening
 * a store page or quitting, are read from a recorder or a request flag. Closing a dialog takes
 * time, so most checks of what is on display come after a settle.
 */
#include "game/app/GameScene.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/SettingsData.h"
#include "game/localization/ApplicationLanguage.h"
#include "game/ui/components/ArabicFlipController.h"
#include "game/ui/components/ButtonSelector.h"
#include "game/ui/components/SliderToggle.h"
#include "game/ui/dialogs/menu/BuyHintsDialog.h"
#include "game/ui/dialogs/menu/LanguageSelectorDialog.h"
#include "game/ui/dialogs/menu/MenuDialogs.h"
#include "game/ui/dialogs/menu/RateUsDialog.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/ScreenUnderlay.h"
#include "game/ui/settings/SettingsMenuScreen.h"

#include "GameSceneTest.h"
#include "fixtures/TempFolder.h"
#include "platform/app/UrlOpener.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/core/Transform.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Data::SettingsData;
using Localization::ApplicationLanguage;
using UI::ScreenType;

using MenuScreensTest = Testing::GameSceneTest;
using Testing::Get;

// Each switch is clicked once and checked against the live field, the stored preference, the
// number of saves and its breadcrumb.
TEST_F(MenuScreensTest, EachSettingsSwitchWritesItsPreferenceAndNothingIsSavedOnOpening) {
    // Both A/B tests in group B, so that every switch shows.
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::BACKGROUND_MUSIC, Data::ABGroup::B});
    // This test is put in group C, under which the two switches for capturable pieces are clicked
    // below.
    Data::DataManager::abTestData().SetABTest(
        {Data::ABTestId::HIGHLIGHT_CAPTURABLE_PIECES, Data::ABGroup::C});
    int saves = 0;
    // Subscribed before the screen opens, so that a save caused by merely filling the switches
    // with their stored values would be counted.
    Platform::EventSubscription saved = SettingsData::OnPreferencesSaved().Subscribe([&] { ++saves; });

    auto& screen = Open<UI::SettingsMenuScreen>(ScreenType::Settings);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Breadcrumbs("(SettingsMenu)"), 0);

    using Slider = Platform::Handle<Utility::UI::SliderToggle> UI::SettingsMenuScreen::*;
    // Pointers to members let one loop serve all the switches: the slider is looked up on the
    // screen and the field on the settings. The name must match the breadcrumb text exactly.
    struct Case {
        Slider slider;
        std::string_view name;
        bool SettingsData::*field;
        // Reads the preference at the time of the call, so the check sees the value after the
        // click and not one captured when the table was built.
        std::function<bool()> stored;
    };
    const std::vector<Case> cases{
        {&UI::SettingsMenuScreen::m_slider_DisplayMoves, "DisplayMoves", &SettingsData::displayPieceMoves,
         [] { return Data::GamePreferences::Gameplay_DisplayPieceMoves(); }},
        {&UI::SettingsMenuScreen::m_slider_HighlightPieces, "HighlightPieces", &SettingsData::highlightPieces,
         [] { return Data::GamePreferences::Gameplay_HightlightPieces(); }},
        {&UI::SettingsMenuScreen::m_slider_EnableSounds, "EnableSounds", &SettingsData::SoundsInApp,
         [] { return Data::GamePreferences::SoundsInApp(); }},
        {&UI::SettingsMenuScreen::m_slider_EnableMusic, "EnableMusic", &SettingsData::MusicInApp,
         [] { return Data::GamePreferences::MusicInApp(); }},
        {&UI::SettingsMenuScreen::m_slider_highlightSelfCapturablePieces, "HighlightSelfCapturablePieces",
         &SettingsData::highlightSelfCapturablePieces,
         [] { return Data::GamePreferences::HighlightSelfCapturablePieces(); }},
        {&UI::SettingsMenuScreen::m_slider_highlightOpponentCapturablePieces,
         "HighlightOpponentCapturablePieces", &SettingsData::highlightOpponentCapturablePieces,
         [] { return Data::GamePreferences::HighlightOpponentCapturablePieces(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // The starting value comes from the settings, so the loop holds for either default:
        // whatever it was, one click must turn it round.
        const bool before = Settings().*c.field;
        ASSERT_EQ(Get(screen.*c.slider).IsOn(), before);
        const int savesBefore = saves;
        ClickSwitch(screen.*c.slider);
        EXPECT_EQ(Settings().*c.field, !before);
        EXPECT_EQ(c.stored(), !before);
        // Exactly one more save per click. A switch that also triggered another one would raise
        // the count by two.
        EXPECT_EQ(saves, savesBefore + 1);
        // The breadcrumb carries the new value: a switch that was on is logged with VALUE: False.
        EXPECT_EQ(Breadcrumbs(
                      fmt::format("Tap: {} (SettingsMenu) | VALUE: {}", c.name, !before ? "True" : "False")),
                  1);
    }
}

// In group A the sounds switch mutes the master and is labelled "Sounds". In group B, where music
// has its own switch, it mutes only the effects and is labelled "Sound effects".
TEST_F(MenuScreensTest, SoundsOffMutesTheWholeMixOutsideTheMusicTestAndOnlyEffectsInsideIt) {
    for (const Data::ABGroup group : {Data::ABGroup::A, Data::ABGroup::B}) {
        SCOPED_TRACE(static_cast<int>(group));
        Data::DataManager::abTestData().SetABTest({Data::ABTestId::BACKGROUND_MUSIC, group});
        auto& screen = Open<UI::SettingsMenuScreen>(ScreenType::Settings);
        ASSERT_TRUE(Settings().SoundsInApp);
        // Created in each pass after the screen is open, so the counts cover only this pass and
        // nothing logged while opening.
        Platform::LogCapture log;
        ClickSwitch(screen.m_slider_EnableSounds);
        const bool musicTest = group == Data::ABGroup::B;
        EXPECT_EQ(log.Count("[AudioManager] Mute Master = True"), musicTest ? 0 : 1);
        EXPECT_EQ(log.Count("[AudioManager] Mute Sfx = True"), musicTest ? 1 : 0);
        EXPECT_EQ(Get(screen.m_labelSounds).Text(), musicTest ? "Sound effects" : "Sounds");
        // Turns the sounds on again, because the next pass asserts that they are on before it
        // clicks. The screen is then left, so that it opens afresh under the other group.
        ClickSwitch(screen.m_slider_EnableSounds);
        screen.ScreenGoBack();
        Settle();
    }
}

TEST_F(MenuScreensTest, SkinButtonsStoreTheSkinAndTellTheBoard) {
    auto& screen = Open<UI::SettingsMenuScreen>(ScreenType::Settings);
    // Collects the announced skins in order, which catches a missing, repeated or swapped event.
    std::vector<SettingsData::SkinType> told;
    Platform::EventSubscription skin =
        SettingsData::OnSkinChanged().Subscribe([&](SettingsData::SkinType type) { told.push_back(type); });
    Click(screen.m_button_Skin2d);
    EXPECT_EQ(Settings().gameSkinType, SettingsData::SkinType::_2D);
    // The stored index is 1 for the flat skin and 0 for the 3D one. Saved preferences rely on this
    // mapping, so the numbers must not be exchanged.
    EXPECT_EQ(Data::GamePreferences::SelectedSkinTypeIndex(), 1);
    Click(screen.m_button_Skin3d);
    EXPECT_EQ(Settings().gameSkinType, SettingsData::SkinType::_3D);
    EXPECT_EQ(Data::GamePreferences::SelectedSkinTypeIndex(), 0);
    EXPECT_EQ(told, (std::vector{SettingsData::SkinType::_2D, SettingsData::SkinType::_3D}));
    EXPECT_EQ(Breadcrumbs("Tap: Skin2d (SettingsMenu)"), 1);
}

// Follows one language through both outcomes. Picking a row changes the live setting at once,
// saving writes the preference, and closing without saving returns to what was last written.
TEST_F(MenuScreensTest, SavingALanguageAppliesItAtOnceAndAnUnsavedChoiceIsDropped) {
    auto& settings = Open<UI::SettingsMenuScreen>(ScreenType::Settings);
    EXPECT_EQ(Get(settings.m_languageSaveButtonText).Text(), "English");
    Click(settings.m_languageButton);
    Settle();
    auto* dialog = &Screen<UI::Dialogs::LanguageSelectorDialog>(ScreenType::LanguageSelectorDialog);
    ASSERT_TRUE(m_screens->isDisplayingScreen(ScreenType::LanguageSelectorDialog, true));
    // One entry for each language, so an index made from the language's enum value finds its row.
    ASSERT_EQ(dialog->languageSelectorData.size(), Localization::LANGUAGE_COUNT);
    EXPECT_EQ(dialog->languageSelectorData[7].label, "Deutsch");

    // Arabic, the last entry: the list scrolls to it, the row is tapped and the choice saved.
    const auto arabic = static_cast<std::size_t>(ApplicationLanguage::Arabic);
    Get(dialog->m_scrollRect).JumpToIndex(static_cast<int>(arabic));
    auto* cell = &Get(dialog->m_cells[arabic]);
    Click(cell->m_button);
    // Only the live setting has been checked so far. The stored index is compared after the save
    // button is clicked.
    EXPECT_EQ(Settings().CurrentSelectedLanguage, ApplicationLanguage::Arabic);
    EXPECT_TRUE(cell->isSelected);
    // Selection is exclusive: picking the new row must clear the one for the language in use
    // before.
    EXPECT_FALSE(Get(dialog->m_cells[static_cast<std::size_t>(ApplicationLanguage::English)]).isSelected);
    Click(dialog->m_saveButton);
    EXPECT_EQ(Data::GamePreferences::SelectedLanguageIndex(), static_cast<int>(ApplicationLanguage::Arabic));
    EXPECT_EQ(Breadcrumbs("Tap: Language Save"), 1);
    // Saving applies the choice but does not close the dialog, which is why the German row can be
    // picked next without opening it again.
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::LanguageSelectorDialog, true));
    // The layout reads right to left at once, and the settings screen names the new language.
    EXPECT_TRUE(dialog->IsMirrored());
    EXPECT_TRUE(settings.IsMirrored());
    EXPECT_NE(Get(settings.m_languageSaveButtonText).Text(), "English");

    // German picked but not saved: the stored Arabic comes back shortly after the dialog closes.
    const auto german = static_cast<std::size_t>(ApplicationLanguage::German);
    Get(dialog->m_scrollRect).JumpToIndex(static_cast<int>(german));
    Click(Get(dialog->m_cells[german]).m_button);
    EXPECT_EQ(Settings().CurrentSelectedLanguage, ApplicationLanguage::German);
    // Leaves by going back and not by the save button. Arabic must return, not English, as it is
    // the last language that was saved.
    dialog->ScreenGoBack();
    Settle();
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::LanguageSelectorDialog, false));
    EXPECT_EQ(Settings().CurrentSelectedLanguage, ApplicationLanguage::Arabic);
}

// Whether a label reads normally: an even number of half turns about the vertical axis from it up to the
// root.
bool ReadsNormally(const Platform::Label& label) {
    // Each half turn mirrors the text, and a second one undoes it: a turned panel with a turned
    // label gives 2 and reads normally, while a turned panel alone gives 1 and does not.
    int turns = 0;
    for (const Platform::Transform* node = &label.GetTransform(); node != nullptr; node = node->Parent()) {
        const float y = node->LocalEulerAngles().y;
        // 180 and -180 are the same half turn, so the sign is dropped, and half a degree of
        // tolerance absorbs rounding.
        if (std::abs(std::abs(y) - 180.0f) < 0.5f) ++turns;
    }
    return turns % 2 == 0;
}

// The Arabic row of the language list is mirrored in every language, its name still reading normally;
// the other rows follow the language, and every name reads normally in the right-to-left layout as well.
TEST_F(MenuScreensTest, TheArabicLanguageRowIsMirroredAndEveryNameReads) {
    auto& settings = Open<UI::SettingsMenuScreen>(ScreenType::Settings);
    Click(settings.m_languageButton);
    Settle();
    auto* dialog = &Screen<UI::Dialogs::LanguageSelectorDialog>(ScreenType::LanguageSelectorDialog);
    const auto arabic = static_cast<std::size_t>(ApplicationLanguage::Arabic);
    const auto english = static_cast<std::size_t>(ApplicationLanguage::English);
    Get(dialog->m_scrollRect).JumpToIndex(static_cast<int>(arabic));
    Settle();
    // The argument says whether rows other than the Arabic one should be flipped. English stands
    // for those rows, while Arabic is expected to be flipped in both cases.
    const auto check = [&](bool othersFlipped) {
        for (const std::size_t index : {arabic, english}) {
            SCOPED_TRACE(index);
            auto& cell = Get(dialog->m_cells[index]);
            EXPECT_EQ(Get(cell.m_flipController).IsFlipped, index == arabic || othersFlipped);
            EXPECT_TRUE(ReadsNormally(Get(cell.m_text)));
        }
    };
    // The language is still English here, so only the Arabic row is flipped.
    check(false);

    Click(Get(dialog->m_cells[arabic]).m_button);
    Click(dialog->m_saveButton);
    // The dialog stays open after the save, and its rows are checked once the mirrored layout has
    // settled.
    Settle();
    ASSERT_TRUE(dialog->IsMirrored());
    check(true);
    // Scrolling the row out of view and back keeps it mirrored.
    Get(dialog->m_scrollRect).JumpToIndex(0);
    Settle();
    Get(dialog->m_scrollRect).JumpToIndex(static_cast<int>(arabic));
    Settle();
    check(true);
}

TEST_F(MenuScreensTest, ResetStatisticsZeroesTheResultsAndKeepsTheLocks) {
    Data::PlayerProgress& progress = Data::DataManager::playerProgress();
    // The level starts unlocked with 4 + 2 + 3 = 9 games, so a reset that replaced the whole level
    // could be told from one that clears only the results.
    Data::LevelProgress level(false);
    level.GamesWon = 4;
    level.GamesDraw = 2;
    level.GamesLost = 3;
    progress.SetLevelProgress(0, level);

    auto& dialog = Open<UI::Dialogs::ResetStatsDialog>(ScreenType::ResetStatsDialog);
    Click(dialog.m_button_no);
    Settle();
    // Answering no closes the dialog and leaves all 9 games in place.
    EXPECT_EQ(progress.GetTotalGames(), 9);

    auto& again = Open<UI::Dialogs::ResetStatsDialog>(ScreenType::ResetStatsDialog);
    Click(again.m_button_yes);
    Settle();
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::ResetStatsDialog, false));
    EXPECT_EQ(progress.GetTotalGames(), 0);
    // The level must still be there and unlocked: the reset clears the counts, not the player's
    // access.
    ASSERT_TRUE(progress.HasLevel(0));
    EXPECT_FALSE(progress.Levels()[0].IsLocked);
    // A fresh object loaded from storage shows that the zeroes were saved and not only set in
    // memory.
    Data::PlayerProgress stored;
    stored.Load();
    EXPECT_EQ(stored.GetTotalGames(), 0);
}

TEST_F(MenuScreensTest, TheUpdateNoticeCannotBeDismissedAndOpensTheStorePage) {
    auto& dialog = Open<UI::Dialogs::UpdateRequiredDialog>(ScreenType::UpdateRequiredDialog);
    // A tap beside the dialog and the back key are both tried before the check, and neither may
    // close it.
    dialog.screenUnderlay()->InvokeTap();
    m_screens->HandleBackKey();
    Settle();
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::UpdateRequiredDialog, true));
    Click(dialog.m_updateButton);
    Settle();
    EXPECT_EQ(Platform::UrlOpener::Recorded(), std::vector<std::string>{"https://torvane.example/store"});
    // The notice stays up after the store page was requested too, so a player who returns without
    // updating still meets it.
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::UpdateRequiredDialog, true));
}

// The dialog is opened anew for each way out, since each of the first two closes it. Only the last
// may ask the runtime to quit.
TEST_F(MenuScreensTest, TheExitDialogClosesOnNoAndTheBackKeyAndQuitsOnYes) {
    Open<UI::Dialogs::ExitAppDialog>(ScreenType::ExitAppDialog);
    m_screens->HandleBackKey();
    Settle();
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::ExitAppDialog, false));

    auto& dialog = Open<UI::Dialogs::ExitAppDialog>(ScreenType::ExitAppDialog);
    Click(dialog.m_button_no);
    Settle();
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::ExitAppDialog, false));
    // Guards against a close path shared by both buttons: neither the back key nor no may have
    // requested a quit by now.
    EXPECT_FALSE(m_harness.GetRuntime().IsQuitRequested());

    auto& last = Open<UI::Dialogs::ExitAppDialog>(ScreenType::ExitAppDialog);
    Click(last.m_button_yes);
    // The request is visible right after the click, with no wait.
    EXPECT_TRUE(m_harness.GetRuntime().IsQuitRequested());
}

TEST_F(MenuScreensTest, StarsCountTheLastLitOneAndADoubleTapRatesOnce) {
    auto& dialog = Open<UI::Dialogs::RateUsDialog>(ScreenType::RateUSDialog);
    // Without a star there is nothing to send, so the button starts out disabled.
    EXPECT_FALSE(Get(dialog.m_RateUsButton).Interactable());
    // Indices start at 0, so this taps the third star and then the first. The rating is the last
    // star tapped and not the highest: 3 becomes 1.
    Click(dialog.m_starButtons[2]);
    Click(dialog.m_starButtons[0]);
    // The icons are given a second to reach their final opacity before it is read: the first fully
    // visible, the other two fully clear.
    m_harness.RunFor(1.0);
    EXPECT_EQ(dialog.GetStars(), 1);
    EXPECT_FLOAT_EQ(Get(dialog.m_starIcons[0]).GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(Get(dialog.m_starIcons[1]).GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(Get(dialog.m_starIcons[2]).GetColor().a, 0.0f);
    Click(dialog.m_RateUsButton);
    // The second tap must not rate again. One star leads to the response dialog, which replaces
    // this one.
    Click(dialog.m_RateUsButton);
    Settle();
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::RateUSDialogResponse, true));
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::RateUSDialog, false));
    m_screens->HandleBackKey();
    Settle();
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::RateUSDialogResponse, false));

    // Five stars send the player to the store page, once however quickly the button is tapped.
    auto& again = Open<UI::Dialogs::RateUsDialog>(ScreenType::RateUSDialog);
    // Opening the dialog again starts from no stars, so the earlier rating is not carried over.
    EXPECT_EQ(again.GetStars(), 0);
    Click(again.m_starButtons[4]);
    Click(again.m_RateUsButton);
    // A tap that reaches the dialog after the button went inactive starts nothing either.
    Get(again.m_RateUsButton).ev_OnClick.Raise();
    Settle();
    // The click and the directly raised event together open one page, and five stars bring up no
    // response dialog.
    EXPECT_EQ(Platform::UrlOpener::Recorded().size(), 1U);
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::RateUSDialogResponse, false));
}

TEST_F(MenuScreensTest, WithoutARewardedAdTheHintOptionWaitsAndTheDialogStaysOpen) {
    Platform::LogCapture log;
    auto& dialog = Open<UI::Dialogs::BuyHintsDialog>(ScreenType::BuyHintsDialog);
    EXPECT_EQ(Get(dialog.m_label_option1).Text(), "GET 1 HINT");
    // No ad is ready, so the option shows its loading state and takes no tap.
    EXPECT_FALSE(Get(dialog.m_btn_option1).Interactable());
    // A tap beside the dialog does not close it, unlike the back key at the end of the test.
    dialog.screenUnderlay()->InvokeTap();
    Settle();
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::BuyHintsDialog, true));

    // A hint that arrives while the dialog is open is announced; the dialog stays.
    Data::UserInventory& inventory = Data::DataManager::userData().Inventory();
    // The new total is written through the inventory, as a reward would do, and the open dialog
    // picks it up from there.
    inventory.Hints(Data::Security::SafeInt(inventory.Hints().GetValue() + 1));
    Settle();
    // The message gives the total after the change, and it appears once for the one hint added.
    EXPECT_EQ(log.Count("[BuyHintsDialog] Hints Updated: 1"), 1);
    EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::BuyHintsDialog, true));
    m_screens->HandleBackKey();
    Settle();
    EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::BuyHintsDialog, false));
}

// The id is right-aligned in five columns: "42" gets three spaces in front, "12345" fills the
// field, and an empty id leaves five spaces, so the line keeps its length in all three cases.
TEST(SettingsInfoText, PadsTheVersionAndRightAlignsTheUserId) {
    EXPECT_EQ(UI::SettingsMenuScreen::InfoText("0.1.0", "42"), "v0.1.0           ID:   42");
    EXPECT_EQ(UI::SettingsMenuScreen::InfoText("0.1.0", "12345"), "v0.1.0           ID:12345");
    EXPECT_EQ(UI::SettingsMenuScreen::InfoText("0.1.0", ""), "v0.1.0           ID:     ");
}

} // namespace
