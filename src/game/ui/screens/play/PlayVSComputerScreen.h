#pragma once

#include "game/data/screens/LocalPlayAsMode.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Torvane::Platform {
class Image;
class Label;
class Slider;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class ButtonAnimation;
class ButtonSelector;
} // namespace Torvane::Utility::UI

namespace Torvane::UI::Theme {
class SlicedImage;
}

namespace Torvane::UI {

// Where the player sets up a game against the computer: the level slider over the ten levels with their
// names (and Elo in one A/B group), the record against the chosen level, the lock of levels not yet won
// through, the colour choice and the start. Main thread only.
class PlayVSComputerScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    // The record against one level as the screen shows it.
    struct LevelTexts {
        std::string level;
        std::string won;
        std::string lost;
        std::string draw;
        std::string winRate;
    };

    ScreenType screenType() const override { return ScreenType::PlayVSComputer; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override;

    void PlayAs(Data::LocalPlayAsMode mode);
    // The level of the slider value: stored when it is open, the lock shown when it is not.
    void OnDifficultyChanged(float value);
    // After the interstitial of a menu-to-game transition; nothing on a locked level.
    void Play();

    bool IsSelectedLevelLocked() const { return m_locked; }
    const LevelTexts& Texts() const { return m_texts; }
    Platform::Slider* DifficultySlider() const { return m_slider.Get(); }

    // "0.#" in the invariant culture: 66.7, 50, 0.
    static std::string FormatRate(double rate);

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateSelectedDifficultyData();
    void ShowSelectedColour(int index);
    void ShowSkin();
    int SelectedLevel() const;

    Platform::Handle<Platform::Label> m_label_difficulty;
    Platform::Handle<Platform::Slider> m_slider;
    Platform::Handle<Utility::UI::ButtonAnimation> m_slider_button_anim;
    Platform::Handle<Platform::GameObject> m_LockSection;
    Platform::Handle<Platform::GameObject> m_btn_play;
    Platform::Handle<Platform::Label> m_text_gamesWon;
    Platform::Handle<Platform::Label> m_text_gamesLost;
    Platform::Handle<Platform::Label> m_text_gamesDraw;
    Platform::Handle<Platform::Label> m_text_winRate;
    Platform::Handle<Utility::UI::ButtonSelector> m_buttonSelector;
    // White, Random, Black: the index is the colour mode.
    std::array<Platform::Handle<Theme::SlicedImage>, 3> m_colourFrames;
    std::array<Platform::Handle<Platform::Image>, 3> m_pawns;
    std::array<Platform::Handle<Platform::Label>, 3> m_colourLabels;
    Platform::EventSubscription m_skinChanged;
    Platform::EventSubscription m_languageChanged;
    Platform::EventSubscription m_colourChosen;
    LevelTexts m_texts;
    bool m_locked = true;
};

} // namespace Torvane::UI
