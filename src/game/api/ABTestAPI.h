#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "game/api/ABTestSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/io/Json.h"

namespace Torvane::API {

// Assigns a group to every test of the settings asset that applies to this build and has none stored yet,
// stores it once, and after each successful session reports the groups not yet sent; the server answers
// with the group to keep. Main thread only.
class ABTestAPI final : public Platform::Component {
public:
    static constexpr std::string_view K_ReloadABTestsKey = "D_AB_RELOAD";

    // `random` draws the groups (the shared source when null); it must outlive the component.
    explicit ABTestAPI(ABTestSettingsConfig settings, Platform::Random* random = nullptr,
                       BuildPlatform platform = CURRENT_BUILD_PLATFORM);

    void ProcessABTests(bool sendToServer);
    void CallAPI_ABTest(const ABTest& test);
    void AddCompletedTestID(ABTestId id);

    bool IsABReloadRequested() const { return false; }
    const std::vector<ABTestId>& CompletedIds() const { return m_completedIds; }
    bool ReportInFlight(ABTestId id) const { return m_inFlight.contains(id); }
    ABTestSettingsConfig& SettingsConfig() { return m_settings; }

protected:
    void Start() override;

private:
    bool IsCompleted(ABTestId id) const;
    void SaveTest(const ABTest& test);
    void SendIfDue(const ABTest& test, const ABTestSettings& record, bool sendToServer);
    void OnReply(ABTestId sent, const Platform::OrderedJson& reply);
    bool IsNewUser() const;

    ABTestSettingsConfig m_settings;
    Platform::Random* m_random;
    BuildPlatform m_platform;
    std::vector<ABTestId> m_completedIds;
    // Tests whose report is on its way; a second session reply does not send them twice.
    std::set<ABTestId> m_inFlight;
};

} // namespace Torvane::API
