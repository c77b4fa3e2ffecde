#include "game/data/preferences/GamePreferences.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "game/data/settings/LegalLinks.h"
#include "game/data/settings/SettingsAssets.h"
#include "game/localization/ApplicationLanguage.h"
#include "platform/core/Log.h"
#include "platform/io/PreferenceStore.h"

namespace Torvane::Data {

using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;

namespace {

// The cached values, filled from the store on first use.
struct Values {
    bool displayPieceMoves = true;
    bool highlightPieces = false;
    bool sounds = true;
    bool music = true;
    std::uint8_t aiLevel = 0;
    std::uint8_t language = GamePreferences::ENGLISH_LANGUAGE;
    std::uint8_t skinType = 0;
    std::uint8_t defaultColorMode = GamePreferences::NONE_INDEX;
    std::uint8_t selectedMode = GamePreferences::NONE_INDEX;
    bool tutorialOfferDisplayed = false;
    std::uint8_t avatar = 0;
    bool statsMigrated = false;
    bool euCountry = false;
    bool firstRun = true;
    bool consentStatus = true;
    std::uint8_t decreaseDifficulty = GamePreferences::NONE_INDEX;
    bool personalizedAds = true;
    DateTime sessionTime = DateTimeUtility::MinValue();
    bool highlightSelf = false;
    bool highlightOpponent = false;
};

struct State {
    Platform::PreferenceStore* store = nullptr;
    std::function<std::uint8_t()> deviceLanguage;
    std::optional<Values> values;
    Platform::Event<> avatarUpdated;
};

State& GetState() {
    static State state;
    return state;
}

Platform::PreferenceStore& Store() {
    State& s = GetState();
    return s.store ? *s.store : Platform::PreferenceStore::Default();
}

bool ReadFlag(std::string_view key, bool fallback) {
    return Store().GetInt(key, fallback ? 1 : 0) > 0;
}

std::uint8_t ReadByte(std::string_view key, std::uint8_t fallback) {
    return static_cast<std::uint8_t>(Store().GetInt(key, fallback) & 0xFF);
}

Values& Cached() {
    State& s = GetState();
    if (!s.values) {
        using P = GamePreferences;
        Values v;
        v.displayPieceMoves = ReadFlag(P::K_DisplayPieceMoves, true);
        v.highlightPieces = ReadFlag(P::K_HightlightPieces, false);
        v.sounds = ReadFlag(P::K_SoundsInApp, true);
        v.music = ReadFlag(P::K_MusicInApp, true);
        v.aiLevel = ReadByte(P::K_SleectedAILevel, 0);
        v.language =
            ReadByte(P::K_selectedLanguage,
                     s.deviceLanguage ? s.deviceLanguage()
                                      : static_cast<std::uint8_t>(Localization::SystemApplicationLanguage()));
        v.skinType = ReadByte(P::K_selectedSkinTypeIndex, 0);
        v.defaultColorMode = ReadByte(P::K_defaultColorMode, P::NONE_INDEX);
        v.selectedMode = ReadByte(P::k_selectedModeIndex, P::NONE_INDEX);
        v.tutorialOfferDisplayed = ReadFlag(P::K_tutorialOfferDisplayed, false);
        v.avatar = ReadByte(P::K_AvatarIndex, 0);
        v.statsMigrated = ReadFlag(P::K_playervsAIStatsMigrated, false);
        v.euCountry = ReadFlag(P::K_IsEUCountry, false);
        v.firstRun = ReadFlag(P::K_first_run, true);
        v.consentStatus = ReadFlag(P::K_cmp_consent_status, true);
        v.decreaseDifficulty = ReadByte(P::K_decreaseAIDifficultyIndex, P::NONE_INDEX);
        v.personalizedAds = ReadFlag(P::k_personalizedAds, true);
        v.sessionTime = DateTimeUtility::ParseDateTime(Store().GetString(P::k_sessionTime, ""),
                                                       DateTimeUtility::FORMAT_DATE);
        v.highlightSelf = ReadFlag(P::k_highlightSelfCapturablePieces, false);
        v.highlightOpponent = ReadFlag(P::k_highlightOpponentCapturablePieces, false);
        s.values = v;
    }
    return *s.values;
}

// Writes go to the store at once; a failed write keeps the value for this run and is logged by the store.
void WriteInt(std::string_view key, int value) {
    Platform::Result<void> written = Store().SetInt(key, value);
    if (!written)
        Platform::Log::Warning(fmt::format("[GamePreferences] cannot store {}: {}", key, written.Message()));
}

void SetFlag(bool Values::*field, std::string_view key, bool value) {
    Cached().*field = value;
    WriteInt(key, value ? 1 : 0);
}

void SetByte(std::uint8_t Values::*field, std::string_view key, std::uint8_t value) {
    Cached().*field = value;
    WriteInt(key, value);
}

} // namespace

namespace {
const LegalLinks& Links() {
    static const LegalLinks links = [] {
        LegalLinks loaded;
        SettingsAssets::Load(SettingsAssets::LEGAL_LINKS, loaded);
        return loaded;
    }();
    return links;
}
} // namespace

const std::string& GamePreferences::URL_TOS() {
    return Links().termsOfService;
}

const std::string& GamePreferences::URL_PRIVACY_POLICY() {
    return Links().privacyPolicy;
}

Platform::Event<>& GamePreferences::OnAvatarIndexUpdated() {
    return GetState().avatarUpdated;
}

void GamePreferences::SetStore(Platform::PreferenceStore* store) {
    GetState().store = store;
    GetState().values.reset();
}

void GamePreferences::SetDeviceLanguageSource(std::function<std::uint8_t()> source) {
    GetState().deviceLanguage = std::move(source);
    GetState().values.reset();
}

void GamePreferences::ResetForTests() {
    State& s = GetState();
    s.store = nullptr;
    s.deviceLanguage = {};
    s.values.reset();
    s.avatarUpdated.Clear();
}

#define TORVANE_FLAG_PREFERENCE(Name, field, key)                                                            \
    bool GamePreferences::Name() {                                                                           \
        return Cached().field;                                                                               \
    }                                                                                                        \
    void GamePreferences::Set##Name(bool value) {                                                            \
        SetFlag(&Values::field, key, value);                                                                 \
    }
#define TORVANE_BYTE_PREFERENCE(Name, field, key)                                                            \
    std::uint8_t GamePreferences::Name() {                                                                   \
        return Cached().field;                                                                               \
    }                                                                                                        \
    void GamePreferences::Set##Name(std::uint8_t value) {                                                    \
        SetByte(&Values::field, key, value);                                                                 \
    }

TORVANE_FLAG_PREFERENCE(Gameplay_DisplayPieceMoves, displayPieceMoves, K_DisplayPieceMoves)
TORVANE_FLAG_PREFERENCE(Gameplay_HightlightPieces, highlightPieces, K_HightlightPieces)
TORVANE_FLAG_PREFERENCE(SoundsInApp, sounds, K_SoundsInApp)
TORVANE_FLAG_PREFERENCE(MusicInApp, music, K_MusicInApp)
TORVANE_BYTE_PREFERENCE(SelectedAILevelIndex, aiLevel, K_SleectedAILevel)
TORVANE_BYTE_PREFERENCE(SelectedLanguageIndex, language, K_selectedLanguage)
TORVANE_BYTE_PREFERENCE(SelectedSkinTypeIndex, skinType, K_selectedSkinTypeIndex)
TORVANE_BYTE_PREFERENCE(DefaultColorModeIndex, defaultColorMode, K_defaultColorMode)
TORVANE_BYTE_PREFERENCE(SelectedModeIndex, selectedMode, k_selectedModeIndex)
TORVANE_FLAG_PREFERENCE(TutorialOfferDisplayed, tutorialOfferDisplayed, K_tutorialOfferDisplayed)
TORVANE_FLAG_PREFERENCE(PlayerVSAIStatsMigrated, statsMigrated, K_playervsAIStatsMigrated)
TORVANE_FLAG_PREFERENCE(IsEUCountry, euCountry, K_IsEUCountry)
TORVANE_FLAG_PREFERENCE(FirstRun, firstRun, K_first_run)
TORVANE_FLAG_PREFERENCE(CMPConsentStatus, consentStatus, K_cmp_consent_status)
TORVANE_BYTE_PREFERENCE(DecreaseAIDifficultyIndex, decreaseDifficulty, K_decreaseAIDifficultyIndex)
TORVANE_FLAG_PREFERENCE(PersonalizedAds, personalizedAds, k_personalizedAds)
TORVANE_FLAG_PREFERENCE(HighlightSelfCapturablePieces, highlightSelf, k_highlightSelfCapturablePieces)
TORVANE_FLAG_PREFERENCE(HighlightOpponentCapturablePieces, highlightOpponent,
                        k_highlightOpponentCapturablePieces)

#undef TORVANE_FLAG_PREFERENCE
#undef TORVANE_BYTE_PREFERENCE

std::uint8_t GamePreferences::AvatarIndex() {
    return Cached().avatar;
}

void GamePreferences::SetAvatarIndex(std::uint8_t value) {
    if (Cached().avatar == value) return;
    SetByte(&Values::avatar, K_AvatarIndex, value);
    GetState().avatarUpdated.Raise();
}

DateTime GamePreferences::SessionTime() {
    return Cached().sessionTime;
}

void GamePreferences::SetSessionTime(DateTime value) {
    Cached().sessionTime = value;
    Platform::Result<void> written = Store().SetString(
        k_sessionTime, DateTimeUtility::SerializeDateTime(value, DateTimeUtility::FORMAT_DATE));
    if (!written)
        Platform::Log::Warning(
            fmt::format("[GamePreferences] cannot store {}: {}", k_sessionTime, written.Message()));
}

int GamePreferences::AIElo(int levelIndex) {
    return AIELORatings[static_cast<std::size_t>(
        std::clamp(levelIndex, 0, static_cast<int>(AIELORatings.size()) - 1))];
}

int GamePreferences::CurrentAIElo() {
    return AIElo(SelectedAILevelIndex());
}

bool GamePreferences::MatchAIDifficultyDecrease() {
    return DecreaseAIDifficultyIndex() == SelectedAILevelIndex() && SelectedAILevelIndex() != 0;
}

} // namespace Torvane::Data
