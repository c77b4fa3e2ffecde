#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "fixtures/LoopbackGameServer.h"
#include "game/api/ABTestAPI.h"
#include "game/api/APIManager.h"
#include "game/api/AdsAPI.h"
#include "game/api/GameplayAPI.h"
#include "game/api/OnlineServices.h"
#include "game/api/UserAPI.h"
#include "game/core/EventExecutor.h"
#include "game/data/SaveFixture.h"
#include "game/data/manager/DataManager.h"
#include "game/network/NetworkManager.h"
#include "game/network/ServiceHooks.h"
#include "platform/app/AppInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace Torvane::Testing {

// The game scene's online services against the loopback game server: a data folder of its own, the data
// manager, and InstallOnlineServices with short time-outs. Game time is the harness's manual clock; only
// the loopback network takes real time.
class OnlineFixture : public SaveFixture {
protected:
    void TearDown() override {
        harness.reset();
        SaveFixture::TearDown();
    }

    // Two tests the fixture's asset holds: one drawn at random over A and B, one fixed to B.
    static API::ABTestSettingsConfig TwoTests() {
        API::ABTestSettingsConfig config;
        API::ABTestSettings drawn;
        drawn.include_Desktop = true;
        drawn.TargetTest = Data::ABTestId::ELO_RATINGS;
        drawn.GroupingMode = API::ABGroupingMode::Random;
        drawn.GroupLimit = Data::ABGroup::B;
        API::ABTestSettings fixed = drawn;
        fixed.TargetTest = Data::ABTestId::BACKGROUND_MUSIC;
        fixed.GroupingMode = API::ABGroupingMode::B;
        config.m_ABSettings = {drawn, fixed};
        return config;
    }

    API::OnlineServicesOptions Options(bool online = true) {
        API::OnlineServicesOptions options;
        options.settings.apiUrl = online ? server.ApiUrl() : std::string();
        options.settings.connectTimeoutMs = 1000;
        options.settings.timeoutMs = 400;
        options.abTests = TwoTests();
        options.abRandom = &random;
        // The monitor reports no connection unless a test says so, so that only the triggers under test
        // open sessions.
        options.probe = [this] {
            Platform::TaskSource<bool> source;
            source.SetResult(probeAnswer);
            return source.GetTask();
        };
        return options;
    }

    // Builds the scene (executor, data manager, online services) and runs the start-up step of the API.
    void Start(API::OnlineServicesOptions options) {
        services = {};
        harness.reset();
        harness = std::make_unique<Platform::HeadlessHarness>(10);
        ConfigureRun(); // the save folder, seal and preferences belong to the runtime
        // The overrides belong to the runtime.
        Platform::AppInfo::SetReachabilityOverride(Platform::Reachability::Reachable);
        if (options.settings.apiUrl.size() > 0 && !options.client)
            options.client = std::make_shared<Platform::HttpClient>(harness->GetRuntime());
        harness->Scenes().RegisterScene("Game", [this, &options](Platform::Scene& scene) {
            scene.CreateObject("executor").AddComponent<Utility::EventExecutor>();
            scene.CreateObject("data").AddComponent<Data::DataManager>();
            services = API::InstallOnlineServices(scene, std::move(options));
        });
        ASSERT_TRUE(harness->Scenes().LoadScene("Game"));
        harness->Step();
        initialize = services.api->Initialize();
    }

    // Steps until the condition holds (real time bounds the loopback network).
    bool StepUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Steps until no call has been in flight for a few frames.
    bool Settle() {
        int quiet = 0;
        return StepUntil([&] {
            quiet = services.network->RequestsInFlight() == 0 ? quiet + 1 : 0;
            return quiet >= 5;
        });
    }

    // Sends the app to the background for that long and brings it back.
    void Resume(std::chrono::minutes away) {
        harness->PauseFor(std::chrono::duration<double>(away).count());
        harness->Step();
    }

    void StoreUser(const std::string& id, const std::string& token) {
        WriteSave("UserData", R"({"userID":")" + id + R"(","accessToken":")" + token + R"("})");
    }

    static Data::UserData& User() { return Data::DataManager::userData(); }
    static Data::ABTestData& Groups() { return Data::DataManager::abTestData(); }

    LoopbackGameServer server;
    Platform::Random random{7};
    bool probeAnswer = false;
    std::unique_ptr<Platform::HeadlessHarness> harness;
    API::OnlineServices services;
    Platform::Task<> initialize;
};

} // namespace Torvane::Testing
