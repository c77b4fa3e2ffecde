#pragma once

#include <chrono>
#include <optional>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/io/Json.h"

namespace Torvane::API {

// The player's standing with the game server: registration when no valid user is stored, and a session at
// start, when the connection returns before any session succeeded, and on return to the foreground (at
// most once in SESSION_INTERVAL). The session reply can force one new registration, switch the consent
// platform on, flag a required update and name an analytics event. Main thread only.
class UserAPI final : public Platform::Component {
public:
    static constexpr std::chrono::minutes SESSION_INTERVAL{20};

    // Raised after each successful session reply / registration (per runtime).
    static Platform::Event<>& ev_OnUserSession();
    static Platform::Event<>& ev_OnUserRegister();

    // The start-up module step: one yield, then the first session call.
    Platform::Task<> Initialize();
    void CallAPI_UserSession();
    void CallAPI_UserRegister();

    // A session has succeeded in this run.
    bool Initialized() const { return m_lastSessionTime.has_value(); }
    // No valid user is stored, or one was registered in this run.
    bool IsNewUser() const;
    bool UserCreated() const { return m_userCreated; }
    bool LoadingSession() const { return m_loadingSession; }
    bool LoadingRegister() const { return m_loadingRegister; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSessionReply(const Platform::OrderedJson& reply);
    void OnRegisterReply(const Platform::OrderedJson& reply);

    bool m_userCreated = false;
    bool m_loadingRegister = false;
    bool m_loadingSession = false;
    // The server may refuse a user once per run; a second refusal waits for the next trigger.
    bool m_reRegistered = false;
    std::optional<Platform::LocalTime> m_lastSessionTime;
    Platform::EventSubscription m_resumeListener;
    Platform::EventSubscription m_connectedListener;
};

} // namespace Torvane::API
