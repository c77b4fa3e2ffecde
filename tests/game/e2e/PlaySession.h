#pragma once

// The whole game started as the executable starts it, headless, on a scratch data folder, with a finger that
// presses and releases at screen pixels: what the end-to-end tests and the game-screen tests drive.

#include "fixtures/TempFolder.h"
#include "game/app/GameScene.h"
#include "game/core/GameManager.h"
#include "game/gameplay/board/BoardView.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/game/GameScreen.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/world/Camera2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Torvane::Testing {

class PlaySession {
public:
    static constexpr int WIDTH = 621;
    static constexpr int HEIGHT = 1344;

    // The screens' ads; none unless a test sets one before Start.
    std::shared_ptr<UI::IAdGate> adGate;

    explicit PlaySession(const std::filesystem::path& folder) : m_folder(folder) {
        Platform::Screen::SetSize(WIDTH, HEIGHT);
        m_input = std::make_unique<Platform::PointerInput>(m_harness.GetRuntime());
    }

    App::GameServices Services() const {
        App::GameServices services;
        services.dataFolder = m_folder;
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.audio = std::make_shared<Platform::AudioEngine>(m_sound);
        services.app = {"device-play", "en"};
        services.adGate = adGate;
        return services;
    }

    // Loading, the modules, the hand-over and the data set-up; true once a first screen is up.
    bool Start() {
        App::RegisterStartupScenes(m_harness.Scenes(), Services());
        if (!m_harness.Scenes().LoadScene(App::LOADING_SCENE)) return false;
        if (!m_harness.RunUntil([] { return !Core::GameManager::IsLoadingScene(); }, 60 * 15)) return false;
        return WaitFor(
            [this] {
                return Screens() != nullptr && !Screens()->ActiveScreens().empty() &&
                       !Screens()->IsInTransition();
            },
            3.0);
    }

    Platform::HeadlessHarness& Harness() { return m_harness; }
    UI::ScreenManager* Screens() const { return UI::ScreenManager::Instance(); }
    UI::ScreenType Top() const {
        const UI::ScreenManager* screens = Screens();
        return screens == nullptr || screens->ActiveScreens().empty() ? UI::ScreenType::None
                                                                      : screens->ActiveScreens().back();
    }
    UI::GameScreen* Game() const {
        UI::ScreenManager* screens = Screens();
        return screens == nullptr
                   ? nullptr
                   : dynamic_cast<UI::GameScreen*>(screens->GetScreenRef(UI::ScreenType::Game));
    }

    // Steps until the condition holds or the time is up. Every sound started so far has ended by the next
    // frame, as short effects do, so the effect channels stay free for the next ones.
    bool WaitFor(const std::function<bool()>& condition, double seconds) {
        return m_harness.RunUntil(
            [this, &condition] {
                m_sound->FinishOneShots();
                return condition();
            },
            static_cast<int>(seconds * m_harness.FrameRate()));
    }
    // Steps until the screen is on top and its show animation is over.
    bool WaitForTop(UI::ScreenType type, double seconds = 3.0) {
        return WaitFor([this, type] { return Top() == type && !Screens()->IsInTransition(); }, seconds);
    }
    void Rest(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds * m_harness.FrameRate() - 1e-6));
        for (int i = 0; i < frames; ++i) {
            m_sound->FinishOneShots();
            m_harness.Step();
        }
    }

    // The named node of a screen's tree (the first in creation order).
    Platform::GameObject* Find(UI::ScreenType type, std::string_view name) const {
        UI::ScreenManager* screens = Screens();
        UI::ScreenBase* screen = screens == nullptr ? nullptr : screens->GetScreenRef(type);
        if (screen == nullptr) return nullptr;
        for (Platform::RectTransform* rect :
             screen->GetGameObject().GetComponentsInChildren<Platform::RectTransform>(true))
            if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
        return nullptr;
    }

    // A finger down and up on a screen pixel, a frame each.
    void TapAt(Platform::Vector2 pixel) {
        m_input->QueuePointerDown(pixel);
        m_harness.Step();
        m_input->QueuePointerUp(pixel);
        m_harness.Step();
    }
    // A tap on the middle of a node of the screen on top.
    bool Press(UI::ScreenType type, std::string_view name) {
        Platform::GameObject* object = Find(type, name);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) return false;
        const auto corners = object->GetComponent<Platform::RectTransform>()->ScreenCorners();
        TapAt({(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f});
        return true;
    }
    // A tap on a square of the game screen's board ("e2"), White at the bottom unless `blackBottom`.
    void TapSquare(std::string_view square, bool blackBottom = false) {
        UI::GameScreen* game = Game();
        ASSERT_NE(game, nullptr);
        const Platform::Camera2D* camera = game->Board().camera.Get();
        ASSERT_NE(camera, nullptr);
        const int file = square[0] - 'a';
        const int rank = square[1] - '1';
        int display = (7 - rank) * 8 + file;
        if (blackBottom) display = 63 - display;
        TapAt(camera->WorldToScreenPoint(Gameplay::Board::BoardLayout::SquareCentre(display), WIDTH, HEIGHT));
    }
    // A move by two taps, then time for the pipeline and the board's animation.
    void PlayByTaps(std::string_view from, std::string_view to, bool blackBottom = false) {
        TapSquare(from, blackBottom);
        TapSquare(to, blackBottom);
        Rest(0.8);
    }
    void BackKey() {
        m_input->QueueBackKey();
        m_harness.Step();
    }
    // How often a sound file ("win.wav") has been started.
    int TimesPlayed(std::string_view clip) const {
        int count = 0;
        for (const Platform::AudioCall& call : m_sound->Calls())
            if (call.kind == Platform::AudioCallKind::Play && call.clip.ends_with(clip)) ++count;
        return count;
    }

private:
    std::filesystem::path m_folder;
    std::shared_ptr<Platform::NullAudioBackend> m_sound = std::make_shared<Platform::NullAudioBackend>();
    Platform::HeadlessHarness m_harness;
    std::unique_ptr<Platform::PointerInput> m_input;
};

} // namespace Torvane::Testing
