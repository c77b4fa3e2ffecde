/*
 * Serves typed preferences from a per-runtime cache in front of a key-value store. The first
 * getter or setter call fills the cache through Cached, which walks the Values::Fields table with
 * Read; later getters just return the cached field. Setters go through Set, which changes the
 * cache and walks the same table to find the key to write. Replacing the store or the language
 * source drops the cache, so the next access reads everything again.
 */
#include "game/data/preferences/GamePreferences.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "game/core/RuntimeState.h"
#include "game/data/settings/LegalLinks.h"
#include "game/data/settings/SettingsAssets.h"
#include "game/localization/ApplicationLanguage.h"
#include "platform/core/Log.h"
#include "platform/io/PreferenceStore.h"

namespace Torvane::Data {

using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;

namespace {

using Values = GamePreferences::Values;

// store is the pointer in use; owned only keeps a shared store alive and is empty when a plain
// pointer was set. An empty values means nothing has been read yet.
struct PreferencesState {
    std::shared_ptr<Platform::PreferenceStore> owned;
    Platform::PreferenceStore* store = nullptr;
    std::function<std::uint8_t()> deviceLanguage;
    std::optional<Values> values;
    Platform::Event<> avatarUpdated;
};

PreferencesState& State() {
    return Utility::CurrentState<PreferencesState>();
}

// Resolved on each call, so a null pointer given to SetStore falls back to the platform's default
// store.
Platform::PreferenceStore& Store() {
    PreferencesState& s = State();
    return s.store ? *s.store : Platform::PreferenceStore::Default();
}

// One stored value in its stored form: flags 0/1 (true when above 0), bytes as their low 8 bits, the date
// as text.
void Read(std::string_view key, bool& field) {
    // The field's current value is the fallback for a missing key, which is what turns the
    // initializers in Values into the defaults.
    field = Store().GetInt(key, field ? 1 : 0) > 0;
}
void Read(std::string_view key, std::uint8_t& field) {
    // A stored 256 reads as 0, and a stored -1 reads as 255, the same as NONE_INDEX.
    field = static_cast<std::uint8_t>(Store().GetInt(key, field) & 0xFF);
}
void Read(std::string_view key, DateTime& field) {
    // The field's initial value plays no part here: a missing key is parsed as empty text, and
    // ParseDateTime decides the result.
    field = DateTimeUtility::ParseDateTime(Store().GetString(key, ""), DateTimeUtility::FORMAT_DATE);
}

// Writes go to the store at once; a failed write keeps the value for this run and is logged.
void Warn(std::string_view key, const Platform::Result<void>& written) {
    if (!written)
        Platform::Log::Warning(fmt::format("[GamePreferences] cannot store {}: {}", key, written.Message()));
}
void Write(std::string_view key, bool value) {
    Warn(key, Store().SetInt(key, value ? 1 : 0));
}
void Write(std::string_view key, std::uint8_t value) {
    Warn(key, Store().SetInt(key, value));
}
void Write(std::string_view key, const DateTime& value) {
    Warn(key,
         Store().SetString(key, DateTimeUtility::SerializeDateTime(value, DateTimeUtility::FORMAT_DATE)));
}

// The values are gathered in a local and cached only after the whole table is read, so an
// exception on the way leaves the cache empty. The returned reference holds until a store or
// language source is set.
Values& Cached() {
    PreferencesState& s = State();
    if (!s.values) {
        Values v;
        // Must come before the table walk, because Read uses the field as its fallback; a stored
        // language then replaces it.
        v.language = s.deviceLanguage ? s.deviceLanguage()
                                      : static_cast<std::uint8_t>(Localization::SystemApplicationLanguage());
        Values::Fields(v, [](std::string_view key, auto& field) { Read(key, field); });
        s.values = v;
    }
    return *s.values;
}

// Stores one field and writes it under its key from the table.
template <class T>
void Set(T Values::*member, T value) {
    // Loading first matters: if the assignment could come before the first read, that read would
    // overwrite the new value.
    Values& v = Cached();
    v.*member = value;
    Values::Fields(v, [&](std::string_view key, auto& field) {
        // The field's address picks the key. Fields differ in type, so the addresses are compared
        // as void pointers, and the generic lambda chooses the Write overload by field type.
        // Setting aiLevel visits the whole table but writes only "AI_Level". A field left out of
        // Fields would change in the cache and never reach the store.
        if (static_cast<const void*>(&field) == static_cast<const void*>(&(v.*member))) Write(key, field);
    });
}

} // namespace

namespace {
// A function static, so the links load once per process and, unlike the preferences, are not read
// again for a new runtime.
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
    return State().avatarUpdated;
}

void GamePreferences::SetStore(std::shared_ptr<Platform::PreferenceStore> store) {
    PreferencesState& s = State();
    s.owned = std::move(store);
    s.store = s.owned.get();
    s.values.reset();
}

void GamePreferences::SetStore(Platform::PreferenceStore* store) {
    PreferencesState& s = State();
    // Lets go of any shared store set earlier; the plain pointer stays owned by the caller.
    s.owned.reset();
    s.store = store;
    s.values.reset();
}

void GamePreferences::SetDeviceLanguageSource(std::function<std::uint8_t()> source) {
    State().deviceLanguage = std::move(source);
    // Drops all cached values, not just the language. Those already written read back the same,
    // but one whose write failed lived only in the cache and is lost.
    State().values.reset();
}

const GamePreferences::Values& GamePreferences::Current() {
    return Cached();
}

// Set deduces T from both the member and the value, so the setter's parameter type has to equal
// the field's type; listing a byte field under the flag macro does not compile.
#define TORVANE_FLAG_PREFERENCE(Name, field)                                                                 \
    bool GamePreferences::Name() {                                                                           \
        return Cached().field;                                                                               \
    }                                                                                                        \
    void GamePreferences::Set##Name(bool value) {                                                            \
        Set(&Values::field, value);                                                                          \
    }
#define TORVANE_BYTE_PREFERENCE(Name, field)                                                                 \
    std::uint8_t GamePreferences::Name() {                                                                   \
        return Cached().field;                                                                               \
    }                                                                                                        \
    void GamePreferences::Set##Name(std::uint8_t value) {                                                    \
        Set(&Values::field, value);                                                                          \
    }

TORVANE_FLAG_PREFERENCE(Gameplay_DisplayPieceMoves, displayPieceMoves)
TORVANE_FLAG_PREFERENCE(Gameplay_HightlightPieces, highlightPieces)
TORVANE_FLAG_PREFERENCE(SoundsInApp, sounds)
TORVANE_FLAG_PREFERENCE(MusicInApp, music)
TORVANE_BYTE_PREFERENCE(SelectedAILevelIndex, aiLevel)
TORVANE_BYTE_PREFERENCE(SelectedLanguageIndex, language)
TORVANE_BYTE_PREFERENCE(SelectedSkinTypeIndex, skinType)
TORVANE_BYTE_PREFERENCE(DefaultColorModeIndex, defaultColorMode)
TORVANE_BYTE_PREFERENCE(SelectedModeIndex, selectedMode)
TORVANE_FLAG_PREFERENCE(TutorialOfferDisplayed, tutorialOfferDisplayed)
TORVANE_FLAG_PREFERENCE(PlayerVSAIStatsMigrated, statsMigrated)
TORVANE_FLAG_PREFERENCE(IsEUCountry, euCountry)
TORVANE_FLAG_PREFERENCE(FirstRun, firstRun)
TORVANE_FLAG_PREFERENCE(CMPConsentStatus, consentStatus)
TORVANE_BYTE_PREFERENCE(DecreaseAIDifficultyIndex, decreaseDifficulty)
TORVANE_FLAG_PREFERENCE(PersonalizedAds, personalizedAds)
TORVANE_FLAG_PREFERENCE(HighlightSelfCapturablePieces, highlightSelf)
TORVANE_FLAG_PREFERENCE(HighlightOpponentCapturablePieces, highlightOpponent)

#undef TORVANE_FLAG_PREFERENCE
#undef TORVANE_BYTE_PREFERENCE

std::uint8_t GamePreferences::AvatarIndex() {
    return Cached().avatar;
}

void GamePreferences::SetAvatarIndex(std::uint8_t value) {
    if (Cached().avatar == value) return;
    Set(&Values::avatar, value);
    // Raised after the value is cached and written, so a handler that calls AvatarIndex gets the
    // new one.
    State().avatarUpdated.Raise();
}

DateTime GamePreferences::SessionTime() {
    return Cached().sessionTime;
}

void GamePreferences::SetSessionTime(DateTime value) {
    Set(&Values::sessionTime, value);
}

int GamePreferences::AIElo(int levelIndex) {
    // Both ends are clamped: level -1 gives 200, level 3 gives 1000 and level 12 gives 2300.
    return AIELORatings[static_cast<std::size_t>(
        std::clamp(levelIndex, 0, static_cast<int>(AIELORatings.size()) - 1))];
}

int GamePreferences::CurrentAIElo() {
    return AIElo(SelectedAILevelIndex());
}

// True when the stored decrease index equals the selected level, except at level 0: 3 and 3 match,
// 0 and 0 do not. The default NONE_INDEX (255) matches no level of the table.
bool GamePreferences::MatchAIDifficultyDecrease() {
    return DecreaseAIDifficultyIndex() == SelectedAILevelIndex() && SelectedAILevelIndex() != 0;
}

} // namespace Torvane::Data
