#pragma once

#include <string>

#include "platform/core/Event.h"

namespace Torvane::Network {

// Where the online modules meet services built later (analytics, attribution, crash reports, consent).
// Until those subscribe, their events are dropped, as the analytics manager drops calls before it is ready,
// and the consent switches keep their values for the consent flow to read. One per runtime.
struct ServiceHooks {
    // An analytics event by name ("firebase_event" of the session reply, LogFirebaseEvent).
    Platform::Event<std::string> ev_AnalyticsEvent;
    // An analytics event with one number parameter: name, parameter, value.
    Platform::Event<std::string, std::string, double> ev_AnalyticsNumberEvent;
    // An attribution event by name, without arguments.
    Platform::Event<std::string> ev_AttributionEvent;
    // An attribution revenue event: name, currency code, revenue.
    Platform::Event<std::string, std::string, double> ev_AttributionRevenueEvent;
    // A non-fatal exception for the crash reporter (LogCrashlyticsException).
    Platform::Event<std::string> ev_NonFatalException;
    // The stored user changed: the crash reporter takes the new user id (ConfigureCrashlyticsUserId).
    Platform::Event<> ev_CrashUserIdChanged;

    // The consent platform switches the session reply can turn on for this run (never off, never saved).
    bool UseCMP = false;
    bool UseCMP_Personalized = false;

    // The hooks of the current runtime.
    static ServiceHooks& Current();
};

} // namespace Torvane::Network
