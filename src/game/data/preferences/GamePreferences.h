#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/utility/DateTimeUtility.h"
#include "platform/core/Event.h"

namespace Torvane::Platform {
class PreferenceStore;
}

namespace Torvane::Data {

// The typed front of the preference store. Every key is read once, on first use, and every setter writes its
// key through at once (flags as 0/1, bytes as 0..255, the session time as FORMAT_DATE text in UTC). The
// store, the cached values and the avatar event belong to the current runtime, so a new runtime reads the
// store afresh.
//
// Threads: main thread only.
class GamePreferences {
public:
    static constexpr std::string_view K_DisplayPieceMoves = "Gameplay_DisplayPieceMoves";
    static constexpr std::string_view K_HightlightPieces = "Gameplay_HighlightPieces";
    static constexpr std::string_view K_SoundsInApp = "App_Sounds";
    static constexpr std::string_view K_MusicInApp = "App_Music";
    static constexpr std::string_view K_SleectedAILevel = "AI_Level";
    static constexpr std::string_view k_selectedModeIndex = "Selected_color_mode";
    static constexpr std::string_view K_defaultColorMode = "default_color_mode";
    static constexpr std::string_view K_selectedLanguage = "Selected_Language";
    static constexpr std::string_view K_selectedSkinTypeIndex = "Settings_Skin_Type";
    static constexpr std::string_view K_tutorialOfferDisplayed = "tut_offer_displayed";
    static constexpr std::string_view K_AvatarIndex = "Avatar_index";
    static constexpr std::string_view K_playervsAIStatsMigrated = "player_vs_ai_stats_migrated";
    static constexpr std::string_view K_IsEUCountry = "EU_Country";
    static constexpr std::string_view K_first_run = "first_run";
    static constexpr std::string_view K_cmp_consent_status = "cmp_consent_status";
    static constexpr std::string_view K_decreaseAIDifficultyIndex = "decrease_difficulty_index";
    static constexpr std::string_view k_personalizedAds = "personalized_ads";
    static constexpr std::string_view k_sessionTime = "session_time";
    static constexpr std::string_view k_highlightSelfCapturablePieces = "highlight_self_capturable_pieces";
    static constexpr std::string_view k_highlightOpponentCapturablePieces =
        "highlight_opponent_capturable_pieces";

    static constexpr std::array<int, 10> AIELORatings = {200,  350,  500,  1000, 1400,
                                                         1700, 1800, 1900, 2100, 2300};

    static constexpr float HORSERACE_SHINE_DURATION = 1.0F;
    static constexpr float ANIM_DELAY_INVENTORY = 0.3F;
    static constexpr float SCREEN_FADE_TIME = 0.2F;
    static constexpr float SCREEN_POPUP_TIME = 0.2F;
    static constexpr float SCREEN_POPUP_FADE_TIME = 0.11F;
    static constexpr float SCREEN_POPUP_MIN_SCALE = 0.76F;
    static constexpr float UNDERLAY_DISPLAY_TIME = 0.25F;
    static constexpr float UNDERLAY_HIDE_TIME = 0.3F;
    static constexpr int SAVESLOT_LOCALGAME = 0;
    static constexpr int ASYNC_SKIP_DELAY = 1;
    static constexpr std::uint8_t NONE_INDEX = 255;
    static constexpr std::uint8_t ENGLISH_LANGUAGE = 4;

    // The terms-of-service and privacy-policy addresses (settings of the build, read on first use).
    static const std::string& URL_TOS();
    static const std::string& URL_PRIVACY_POLICY();

    // Raised when the avatar changes.
    static Platform::Event<>& OnAvatarIndexUpdated();

    // The store behind the preferences (the platform's default store until set; a plain pointer must
    // outlive the runtime) and the device's language, the default of the language key (the desktop's
    // language until set). Both take effect at the next first use.
    static void SetStore(std::shared_ptr<Platform::PreferenceStore> store);
    static void SetStore(Platform::PreferenceStore* store);
    static void SetDeviceLanguageSource(std::function<std::uint8_t()> source);

    static void Init() {}
    static void ClearPreferences() {}

    static bool Gameplay_DisplayPieceMoves();
    static void SetGameplay_DisplayPieceMoves(bool value);
    static bool Gameplay_HightlightPieces();
    static void SetGameplay_HightlightPieces(bool value);
    static bool SoundsInApp();
    static void SetSoundsInApp(bool value);
    static bool MusicInApp();
    static void SetMusicInApp(bool value);
    static std::uint8_t SelectedAILevelIndex();
    static void SetSelectedAILevelIndex(std::uint8_t value);
    static std::uint8_t SelectedLanguageIndex();
    static void SetSelectedLanguageIndex(std::uint8_t value);
    static std::uint8_t SelectedSkinTypeIndex();
    static void SetSelectedSkinTypeIndex(std::uint8_t value);
    static std::uint8_t DefaultColorModeIndex();
    static void SetDefaultColorModeIndex(std::uint8_t value);
    static std::uint8_t SelectedModeIndex();
    static void SetSelectedModeIndex(std::uint8_t value);
    static bool TutorialOfferDisplayed();
    static void SetTutorialOfferDisplayed(bool value);
    static std::uint8_t AvatarIndex();
    // An unchanged value writes nothing and raises nothing.
    static void SetAvatarIndex(std::uint8_t value);
    static bool PlayerVSAIStatsMigrated();
    static void SetPlayerVSAIStatsMigrated(bool value);
    static bool IsEUCountry();
    static void SetIsEUCountry(bool value);
    static bool FirstRun();
    static void SetFirstRun(bool value);
    static bool CMPConsentStatus();
    static void SetCMPConsentStatus(bool value);
    static std::uint8_t DecreaseAIDifficultyIndex();
    static void SetDecreaseAIDifficultyIndex(std::uint8_t value);
    static bool PersonalizedAds();
    static void SetPersonalizedAds(bool value);
    static Utility::TimeOfDay::DateTime SessionTime();
    static void SetSessionTime(Utility::TimeOfDay::DateTime value);
    static bool HighlightSelfCapturablePieces();
    static void SetHighlightSelfCapturablePieces(bool value);
    static bool HighlightOpponentCapturablePieces();
    static void SetHighlightOpponentCapturablePieces(bool value);

    // Every stored value, listed once: its key, its field and (the field's initial value) its default. The
    // table drives the first read, every write and the defaults test. The language's default is the
    // device's language, given by the language source.
    struct Values {
        bool displayPieceMoves = true;
        bool highlightPieces = false;
        bool sounds = true;
        bool music = true;
        std::uint8_t aiLevel = 0;
        std::uint8_t language = ENGLISH_LANGUAGE;
        std::uint8_t skinType = 0;
        std::uint8_t defaultColorMode = NONE_INDEX;
        std::uint8_t selectedMode = NONE_INDEX;
        bool tutorialOfferDisplayed = false;
        std::uint8_t avatar = 0;
        bool statsMigrated = false;
        bool euCountry = false;
        bool firstRun = true;
        bool consentStatus = false;
        std::uint8_t decreaseDifficulty = NONE_INDEX;
        bool personalizedAds = true;
        Utility::TimeOfDay::DateTime sessionTime = Utility::TimeOfDay::DateTimeUtility::MinValue();
        bool highlightSelf = false;
        bool highlightOpponent = false;

        bool operator==(const Values&) const = default;

        template <class Self, class Visit>
        static void Fields(Self& self, Visit&& visit) {
            visit(K_DisplayPieceMoves, self.displayPieceMoves);
            visit(K_HightlightPieces, self.highlightPieces);
            visit(K_SoundsInApp, self.sounds);
            visit(K_MusicInApp, self.music);
            visit(K_SleectedAILevel, self.aiLevel);
            visit(K_selectedLanguage, self.language);
            visit(K_selectedSkinTypeIndex, self.skinType);
            visit(K_defaultColorMode, self.defaultColorMode);
            visit(k_selectedModeIndex, self.selectedMode);
            visit(K_tutorialOfferDisplayed, self.tutorialOfferDisplayed);
            visit(K_AvatarIndex, self.avatar);
            visit(K_playervsAIStatsMigrated, self.statsMigrated);
            visit(K_IsEUCountry, self.euCountry);
            visit(K_first_run, self.firstRun);
            visit(K_cmp_consent_status, self.consentStatus);
            visit(K_decreaseAIDifficultyIndex, self.decreaseDifficulty);
            visit(k_personalizedAds, self.personalizedAds);
            visit(k_sessionTime, self.sessionTime);
            visit(k_highlightSelfCapturablePieces, self.highlightSelf);
            visit(k_highlightOpponentCapturablePieces, self.highlightOpponent);
        }
    };
    // The values as read from the store.
    static const Values& Current();

    // The Elo of the selected computer level; a stored level past the table reads as the last one.
    static int CurrentAIElo();
    static int AIElo(int levelIndex);
    static bool MatchAIDifficultyDecrease();
};

} // namespace Torvane::Data
