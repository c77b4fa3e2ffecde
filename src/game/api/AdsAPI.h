#pragma once

#include <string>

#include "game/data/containers/AdsData.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/io/Json.h"

namespace Torvane::API {

// Ad revenue reports to the game server, and the 24-hour registry of paid impressions that raises a revenue
// event at every sixth interstitial. Revenue that is not confirmed by the server stays pending in AdsData
// (revenue_pending_banners) and goes with the next report. Main thread only.
class AdsAPI final : public Platform::Component {
public:
    static constexpr int INTERSTITIALS_PER_EVENT = 6;
    static constexpr std::string_view K_InterstitialEvent = "fb_inter_iap";

    // Reports an impression's revenue together with the pending revenue not already on its way. With no
    // valid user or no server the impression's revenue is added to the pending amount instead. Only what a
    // confirmed report carried leaves the pending amount; a failed report gives the impression's revenue
    // to it.
    void CallAPI_AdRevenue(double impressionRevenue);
    // Banner revenue waits for the next report.
    void AddPendingBannerRevenue(double revenue);
    // The registry of the last 24 hours; the caller saves AdsData afterwards.
    void ProcessSingularFBEvent(double revenue, const std::string& currencyCode, Data::AdType adType);

    // Pending revenue carried by reports that have not been answered yet.
    double PendingInFlight() const { return m_pendingInFlight; }

protected:
    // Banner revenue left pending by an earlier run goes out once the stored data are loaded and a valid
    // user can reach the server.
    void Start() override;

private:
    Platform::Routine I_FlushPendingAtStart();
    void OnReportDone(double pendingSent, double impressionRevenue, bool logged);

    double m_pendingInFlight = 0.0;
};

} // namespace Torvane::API
