#pragma once

#include "game/audio/AudioTypes.h"
#include "game/ui/screens/IAdGate.h"
#include "platform/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Torvane::Data {
class DataManager;
class OfflineMenuData;
class SettingsData;
struct GameScreenData;
struct GameOverviewScreenData;
class HorseRaceScreenData;
struct PromotionDialogData;
struct HorseRaceDialogData;
struct EndGameWatchAdDialogData;
} // namespace Torvane::Data

namespace Torvane::UI {

class ScreenManager;

// The screen and dialog records a screen reads and fills; the live ones by default, a test's own otherwise.
struct ScreenRecordSet {
    Data::OfflineMenuData* offlineMenu = nullptr;
    Data::SettingsData* settings = nullptr;
    Data::GameScreenData* gameScreen = nullptr;
    Data::GameOverviewScreenData* gameOverview = nullptr;
    Data::HorseRaceScreenData* horseRace = nullptr;
    Data::PromotionDialogData* promotion = nullptr;
    Data::HorseRaceDialogData* horseRaceDialog = nullptr;
    Data::EndGameWatchAdDialogData* endGameWatchAd = nullptr;

    // The runtime's live records (Data::ScreenRecords).
    static ScreenRecordSet Live();
};

// Everything a screen or dialog reaches outside itself, handed in once when it is built, so that a screen
// test builds one screen with fakes instead of a whole scene. Main thread only.
struct ScreenContext {
    // Navigation: the one screen manager of the scene. Null only in a test that builds a screen alone.
    ScreenManager* screens = nullptr;
    // Asked before the transitions that may show an interstitial (the screen manager does the asking).
    std::shared_ptr<IAdGate> ads = std::make_shared<NoAdsGate>();
    // The localised text of a key; the key itself when unset.
    std::function<std::string(std::string_view)> text;
    // Whether the interface reads right to left (Arabic).
    std::function<bool()> rightToLeft;
    // Calls the action on every change of language while the subscription lives; nothing when unset.
    std::function<Platform::EventSubscription(std::function<void()>)> subscribeLanguageChanged;
    // Starts the play controller's game of the selected mode; nothing when unset.
    std::function<void()> startGame;
    // One-shot interface sounds and looping music; silent when unset.
    std::function<void(Audio::SoundType)> playSound;
    std::function<void(Audio::SoundType)> playMusic;
    // Crash-report breadcrumbs ("Tap: Puzzles"); none when unset.
    std::function<void(std::string_view)> breadcrumb;
    ScreenRecordSet records;
    // The save-file containers; null in a screen test without data.
    Data::DataManager* data = nullptr;

    std::string Text(std::string_view key) const { return text ? text(key) : std::string(key); }
    // Placeholders ("{value}") and the values that replace them.
    using TextValues = std::vector<std::pair<std::string_view, std::string>>;
    // The text of `key` with its placeholders replaced, and {style_open}/{style_close} turned into the gold
    // style, before a right-to-left text is shaped: a value put in afterwards would stand where the
    // reordering moved its placeholder. Without a formatter, the values go into the plain text.
    std::function<std::string(std::string_view, const TextValues&)> formattedText;
    std::string FormattedText(std::string_view key, const TextValues& values) const;
    bool RightToLeft() const { return rightToLeft && rightToLeft(); }
    Platform::EventSubscription OnLanguageChanged(std::function<void()> action) const {
        return subscribeLanguageChanged ? subscribeLanguageChanged(std::move(action))
                                        : Platform::EventSubscription{};
    }
    void PlaySound(Audio::SoundType sound) const {
        if (playSound) playSound(sound);
    }
    void PlayMusic(Audio::SoundType music) const {
        if (playMusic) playMusic(music);
    }
    void Breadcrumb(std::string_view text) const {
        if (breadcrumb) breadcrumb(text);
    }
};

} // namespace Torvane::UI
