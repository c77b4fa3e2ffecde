/*
 * Keeps the player registered and in session with the game server. A session trigger leads to
 * registration when no valid user is stored, and a successful registration leads back to the
 * session call. Two loading flags keep each request single, and m_lastSessionTime, set only by an
 * accepted session reply, both spaces out sessions and marks the first success. Replies are
 * checked as a whole before they change the stored user or the service switches.
 */
#include "game/api/UserAPI.h"

#include <fmt/format.h>

#include "game/api/ABTestAPI.h"
#include "game/api/APIManager.h"
#include "game/api/ReplyFields.h"
#include "game/data/manager/DataManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/network/NetworkManager.h"
#include "game/network/NetworkStatusManager.h"
#include "game/network/ServiceHooks.h"
#include "platform/app/AppInfo.h"
#include "platform/app/DeviceId.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Torvane::API {

using Data::DataManager;
using Network::NetworkEndpoint;
using Network::NetworkManager;

namespace {
// Held in the runtime's state, so listeners can subscribe without a live UserAPI.
struct UserEvents {
    Platform::Event<> session;
    Platform::Event<> registered;
};
} // namespace

Platform::Event<>& UserAPI::ev_OnUserSession() {
    return Platform::Runtime::Current().State<UserEvents>().session;
}

Platform::Event<>& UserAPI::ev_OnUserRegister() {
    return Platform::Runtime::Current().State<UserEvents>().registered;
}

bool UserAPI::IsNewUser() const {
    return !DataManager::userData().IsValid() || m_userCreated;
}

void UserAPI::Start() {
    // The runtime raises the resume event at the end of the frame in which the app came back.
    m_resumeListener = GetRuntime().ev_OnApplicationResume.Subscribe([this] { CallAPI_UserSession(); });
    m_connectedListener = Network::NetworkStatusManager::ev_OnConnected().Subscribe([this] {
        // Once a session has succeeded, a returning connection asks for nothing more; later
        // sessions come from the resume event.
        if (!Initialized()) CallAPI_UserSession();
    });
}

void UserAPI::OnDestroy() {
    // Both listeners go with the component; neither may call into it afterwards.
    m_resumeListener.Unsubscribe();
    m_connectedListener.Unsubscribe();
}

Platform::Task<> UserAPI::Initialize() {
    // The component may be destroyed during the yield, so it is looked up again through the
    // handle.
    const auto self = Platform::Handle<UserAPI>::From(*this);
    co_await Platform::Yield();
    if (UserAPI* live = self.Get()) live->CallAPI_UserSession();
}

void UserAPI::CallAPI_UserSession() {
    if (!NetworkManager::IsOnline() || m_loadingSession) return;
    // After a success at 10:00 a resume at 10:15 is ignored and one at 10:20 goes through. Failed
    // attempts leave the time alone, so they do not delay a retry.
    if (m_lastSessionTime && GetRuntime().LocalNow() - *m_lastSessionTime < SESSION_INTERVAL) return;
    Data::UserData& user = DataManager::userData();
    if (!user.IsValid()) {
        // OnRegisterReply calls this method again once a user is stored.
        CallAPI_UserRegister();
        return;
    }
    // The reply and error handlers must both clear this flag; if it stayed set, every later
    // session call would return at the top.
    m_loadingSession = true;
    const auto self = Platform::Handle<UserAPI>::From(*this);
    NetworkManager::Live()->CallEndpoint(
        NetworkEndpoint::user_session,
        {{"user_id", user.userID},
         {"access_token", user.accessToken},
         {"app_version", std::string(Platform::AppInfo::Version())}},
        std::nullopt,
        [self](const Platform::OrderedJson& reply) {
            if (UserAPI* live = self.Get()) live->OnSessionReply(reply);
        },
        [self](const Network::NetworkEndpointError&) {
            if (UserAPI* live = self.Get()) live->m_loadingSession = false;
        });
}

void UserAPI::OnSessionReply(const Platform::OrderedJson& reply) {
    // Cleared before anything else, since the registration started below ends in another session
    // call.
    m_loadingSession = false;
    Data::UserData& user = DataManager::userData();
    ReplyFields fields(reply);
    // The presence of the key counts as a refusal, whatever its value.
    if (fields.Has("error")) {
        if (m_reRegistered) {
            Platform::Log::Warning(
                "[User-API] The server refused the user again; the next session trigger tries again.");
            return;
        }
        Platform::Log::Info("[User-API] This is an invalid user, will create a new one!");
        // Set before registering, so that a server refusing each new user cannot cause an endless
        // loop of registrations and sessions.
        m_reRegistered = true;
        user.userID.clear();
        user.accessToken.clear();
        CallAPI_UserRegister();
        return;
    }

    // All fields are read before any is applied, so one bad type leaves the switches and the user
    // untouched.
    const std::optional<std::string> event = fields.Text("firebase_event");
    const std::optional<long long> cmp = fields.Integer("cmp");
    const std::optional<long long> cmpPersonalized = fields.Integer("cmp_personalized");
    const std::optional<long long> update = fields.Integer("update_available");
    if (fields.HasWrongField()) {
        Platform::Log::Warning(
            fmt::format("[User-API] Session reply ignored: unexpected {}", fields.WrongFields()));
        // The session time is not set, so the next trigger may ask again at once.
        return;
    }

    Network::ServiceHooks& hooks = Network::ServiceHooks::Current();
    if (event && !event->empty()) {
        hooks.ev_AttributionEvent.Raise(*event);
        hooks.ev_AnalyticsEvent.Raise(*event);
    }
    // A switch that is on stays on for the rest of the run.
    if (cmp && !hooks.UseCMP) hooks.UseCMP = *cmp > 0;
    if (cmpPersonalized && !hooks.UseCMP_Personalized) hooks.UseCMP_Personalized = *cmpPersonalized > 0;
    // A missing key counts as 0 and clears the flag, unlike the consent switches, which a missing
    // key leaves alone.
    user.updateAvailable(update.value_or(0) > 0);
    user.Save();
    // Set before the A/B step and the event, so listeners already see Initialized() as true and a
    // session call from them stops at the interval check.
    m_lastSessionTime = GetRuntime().LocalNow();
    if (ABTestAPI* abTests = APIManager::abTestAPI()) abTests->ProcessABTests(true);
    ev_OnUserSession().Raise();
}

void UserAPI::CallAPI_UserRegister() {
    if (!NetworkManager::IsOnline() || m_loadingRegister) return;
    // Guards against a second registration while one is open, for instance from a resume and a
    // reconnect close together.
    m_loadingRegister = true;
    const auto self = Platform::Handle<UserAPI>::From(*this);
    NetworkManager::Live()->CallEndpoint(
        NetworkEndpoint::user_register,
        {{"platform", Platform::AppInfo::OperatingSystem()},
         {"device_id", Platform::DeviceId::Get()},
         {"language", std::string(Localization::LocalizationManager::GetDeviceLanguageCode())},
         {"app_version", std::string(Platform::AppInfo::Version())},
         {"adid", DataManager::adsData().advertisingId}},
        std::nullopt,
        [self](const Platform::OrderedJson& reply) {
            if (UserAPI* live = self.Get()) live->OnRegisterReply(reply);
        },
        [self](const Network::NetworkEndpointError&) {
            if (UserAPI* live = self.Get()) live->m_loadingRegister = false;
        });
}

void UserAPI::OnRegisterReply(const Platform::OrderedJson& reply) {
    m_loadingRegister = false;
    ReplyFields fields(reply);
    const std::optional<std::string> userId = fields.Text("user_id");
    const std::optional<std::string> token = fields.Text("access_token");
    if (!userId || !token || userId->empty() || token->empty()) {
        // Without both the stored user stays as it was; asking for a session now would register again.
        Platform::Log::Warning(
            "[User-API] Registration reply without a user; the next session trigger tries again.");
        return;
    }
    // Stays set, so IsNewUser() remains true after the new user becomes valid.
    m_userCreated = true;
    Data::UserData& user = DataManager::userData();
    user.SetUserInfo(*userId, *token);
    user.Save();
    // Raised after the user is stored, so a listener that reads the stored user finds the new id.
    Network::ServiceHooks::Current().ev_CrashUserIdChanged.Raise();
    // The interval does not block a first session here, because no session time is set until one
    // succeeds.
    CallAPI_UserSession();
    ev_OnUserRegister().Raise();
}

} // namespace Torvane::API
