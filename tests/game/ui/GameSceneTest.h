/*
 * Brings up the complete game scene before each test and gives suites the means to open screens,
 * press their controls and read the outcome. SetUp fills the services, loads the scene, runs
 * frames until the data manager has initialized and only then takes the screen manager. Tests go
 * on from there through handles, which are checked for life on each use, and read back settings or
 * recorded breadcrumbs.
 */
#pragma once

// The game scene headless on a data folder of its own, with the screens of the registry, for the tests of
// screens and dialogs that need the whole scene.

#include "game/app/GameScene.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/SettingsData.h"
#include "game/ui/components/SliderToggle.h"
#include "game/ui/screens/ScreenManager.h"

#include "fixtures/TempFolder.h"
#include "platform/app/UrlOpener.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Testing {

using Data::SettingsData;
using UI::ScreenType;

// Throws on a dead handle, so a test stops with a message instead of following a null pointer.
template <class T>
T& Get(const Platform::Handle<T>& handle) {
    T* live = handle.Get();
    if (live == nullptr) throw std::runtime_error("the object is gone");
    return *live;
}

// The game scene headless on a data folder of its own, with the screens of the registry.
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::UrlOpener::SetRecording(true);
        App::GameServices services;
        services.dataFolder = m_folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"game-scene-test", "en"};
        services.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        // Runs after the defaults are filled, so a suite can replace any of them, and before the
        // services are moved into the registration.
        Configure(services);
        App::RegisterGameScene(m_harness.Scenes(), App::GAME_SCENE, std::move(services));
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so tests can rely on
        // m_screens being set.
        ASSERT_TRUE(m_harness.Scenes().LoadScene(std::string(App::GAME_SCENE)));
        ASSERT_TRUE(Data::DataManager::HasInstance());
        Platform::Task<> loading = Data::DataManager::Instance()->Initialize();
        m_harness.RunUntil([&] { return loading.IsCompleted(); }, 600);
        m_harness.Step(5);
        m_screens = UI::ScreenManager::Instance();
        ASSERT_NE(m_screens, nullptr);
    }

    template <class T>
    T& Open(ScreenType type) {
        m_screens->ShowScreen(type);
        // Gives the screen time to finish appearing before it is checked and handed out.
        Settle();
        EXPECT_TRUE(m_screens->isDisplayingScreen(type, true));
        return Screen<T>(type);
    }

    template <class T>
    T& Screen(ScreenType type) const {
        // The cast yields null both for an absent screen and for one of another type, so either
        // ends in the exception below.
        auto* screen = dynamic_cast<T*>(m_screens->GetScreenRef(type));
        if (screen == nullptr) throw std::runtime_error("the screen is not registered");
        return *screen;
    }

    // A suite's own services (SDK fakes) before the scene loads.
    virtual void Configure(App::GameServices& /*services*/) {}

    void Settle() { m_harness.RunFor(0.6); }

    static void Click(const Platform::Handle<Platform::Button>& handle) { Get(handle).OnPointerClick({}); }

    static void ClickSwitch(const Platform::Handle<Utility::UI::SliderToggle>& handle) {
        Click(Get(handle).m_button);
    }

    // Counts matching lines, not matches: a line that holds the fragment twice adds one.
    int Breadcrumbs(std::string_view fragment) const {
        int count = 0;
        for (const std::string& line : m_breadcrumbs)
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

    static SettingsData& Settings() { return Data::DataManager::settingsData(); }

    Testing::TempFolder m_folder;
    Platform::HeadlessHarness m_harness;
    UI::ScreenManager* m_screens = nullptr;
    std::vector<std::string> m_breadcrumbs;
};

} // namespace Torvane::Testing
