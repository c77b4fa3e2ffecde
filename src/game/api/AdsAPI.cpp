/*
 * Carries ad revenue to the game server and keeps in AdsData whatever is not yet confirmed. Each
 * report combines a new impression with pending revenue no open report carries, and OnReportDone
 * settles both parts when the answer or error arrives. The stored pending amount and
 * m_pendingInFlight must be read together, since sent revenue stays in the stored amount until
 * confirmation. The 24-hour registry is separate and raises local service events instead of server
 * calls.
 */
#include "game/api/AdsAPI.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "game/network/NetworkManager.h"
#include "game/network/ServiceHooks.h"
#include "game/utility/DateTimeUtility.h"
#include "game/utility/FormatUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Torvane::API {

using Data::DataManager;
using Network::NetworkManager;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;

void AdsAPI::Start() {
    StartRoutine(I_FlushPendingAtStart(), "AdsAPI");
}

Platform::Routine AdsAPI::I_FlushPendingAtStart() {
    // The game scene starts before the loader reads the ads data; until then the pending amount reads 0.
    while (!DataManager::IsFullyLoaded()) co_await Platform::NextFrame{};
    // With nothing pending the routine ends here and never waits for the server.
    if (DataManager::adsData().revenue_pending_banners <= 0.0) co_return;
    while (!NetworkManager::IsOnline() || !DataManager::userData().IsValid()) co_await Platform::NextFrame{};
    // Zero adds no impression, so just the pending amount goes out. If another report already
    // carries it, the total is 0 and no call is made.
    CallAPI_AdRevenue(0.0);
}

void AdsAPI::AddPendingBannerRevenue(double revenue) {
    if (revenue <= 0.0) return;
    Data::AdsData& ads = DataManager::adsData();
    ads.revenue_pending_banners += revenue;
    ads.Save();
}

void AdsAPI::CallAPI_AdRevenue(double impressionRevenue) {
    impressionRevenue = std::max(0.0, impressionRevenue);
    const Data::UserData& user = DataManager::userData();
    if (!NetworkManager::IsOnline() || !user.IsValid()) {
        // Kept for a report that can be sent later, not dropped.
        AddPendingBannerRevenue(impressionRevenue);
        return;
    }
    // With 0.50 pending and none in flight, an impression of 0.02 sends 0.52. A second one of 0.03
    // before the answer sends 0.03, because the 0.50 is already on its way.
    const double pendingSent =
        std::max(0.0, DataManager::adsData().revenue_pending_banners - m_pendingInFlight);
    const double total = impressionRevenue + pendingSent;
    if (total <= 0.0) return;
    // Raised before the call so that an overlapping report cannot send the same pending revenue
    // twice.
    m_pendingInFlight += pendingSent;
    const auto self = Platform::Handle<AdsAPI>::From(*this);
    NetworkManager::Live()->CallEndpoint(
        Network::NetworkEndpoint::ad_revenue,
        {{"user_id", user.userID},
         {"access_token", user.accessToken},
         {"revenue", Utility::FormatUtility::FormatNumber(total)}},
        std::nullopt,
        [self, pendingSent, impressionRevenue](const Platform::OrderedJson& reply) {
            // The key's presence alone confirms the report; its value is not read.
            const bool logged = reply.contains("revenue_logged");
            if (!logged)
                Platform::Log::Warning("[AdsAPI] Revenue report not confirmed; the revenue stays pending.");
            if (AdsAPI* live = self.Get()) live->OnReportDone(pendingSent, impressionRevenue, logged);
        },
        [self, pendingSent, impressionRevenue](const Network::NetworkEndpointError&) {
            if (AdsAPI* live = self.Get()) live->OnReportDone(pendingSent, impressionRevenue, false);
        });
}

void AdsAPI::OnReportDone(double pendingSent, double impressionRevenue, bool logged) {
    // The reservation ends on success and failure alike, otherwise a failed amount would never be
    // sent again.
    m_pendingInFlight = std::max(0.0, m_pendingInFlight - pendingSent);
    if (!DataManager::HasInstance()) return;
    Data::AdsData& ads = DataManager::adsData();
    if (logged) {
        // Revenue that arrived while the report was on its way stays pending.
        ads.revenue_pending_banners = std::max(0.0, ads.revenue_pending_banners - pendingSent);
    } else {
        // The pending part never left the stored amount, so only the impression is added: 0.50
        // pending and a failed 0.02 give 0.52.
        ads.revenue_pending_banners += impressionRevenue;
    }
    ads.Save();
}

void AdsAPI::ProcessSingularFBEvent(double revenue, const std::string& currencyCode, Data::AdType adType) {
    Data::AdsData& ads = DataManager::adsData();
    const DateTime now{GetRuntime().LocalNow().time_since_epoch()};
    // Added before the count below, so the current impression can itself complete the set.
    ads.revenue_registry_24h.emplace_back(adType, revenue, now);
    const DateTime since = now - std::chrono::hours(24);
    std::erase_if(ads.revenue_registry_24h, [since](const Data::AdRevenueRegistry& entry) {
        return DateTimeUtility::ParseDateTime(entry.date, DateTimeUtility::FORMAT_DATE) < since;
    });
    int interstitials = 0;
    double sum = 0.0;
    for (const Data::AdRevenueRegistry& entry : ads.revenue_registry_24h) {
        if (entry.adType == Data::AdType::Interstitial) ++interstitials;
        // The sum covers every ad type in the registry, while interstitials alone decide when the
        // event is due.
        sum += entry.revenue;
    }
    Platform::Log::Info(fmt::format("[AdsAPI] Interstitials seen 24h: {0}", interstitials));
    if (interstitials > 0 && interstitials % INTERSTITIALS_PER_EVENT == 0) {
        Platform::Log::Info(fmt::format("[AdsAPI] Event: {}", K_InterstitialEvent));
        Network::ServiceHooks& hooks = Network::ServiceHooks::Current();
        hooks.ev_AttributionRevenueEvent.Raise(std::string(K_InterstitialEvent), currencyCode, sum);
        hooks.ev_AnalyticsNumberEvent.Raise(std::string(K_InterstitialEvent), "revenue", sum);
        // Emptying the registry restarts the count and keeps this revenue out of the next event's
        // sum.
        ads.revenue_registry_24h.clear();
    }
}

} // namespace Torvane::API
