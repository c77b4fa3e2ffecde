/*
 * Holds the advertising id, a pending banner amount and a list of revenue records, all kept in one
 * save file. JsonFields of the container visits its own fields and hands the list to the
 * stored-list code, which works on the records described by their own JsonFields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/FiniteNumber.h"
#include "game/data/json/StoredList.h"
#include "game/utility/DateTimeUtility.h"

namespace Torvane::Data {

enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

// One paid impression of the last 24 hours.
struct AdRevenueRegistry {
    AdType adType = AdType::Banner;
    double revenue = 0.0;
    std::string date; // FORMAT_DATE

    AdRevenueRegistry() = default;
    AdRevenueRegistry(AdType type, double value, Utility::TimeOfDay::DateTime when);

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("adType", self.adType);
        // JSON has no notation for NaN or infinity, so amounts go through VisitFinite instead of a
        // plain visit.
        Json::VisitFinite(visit, "revenue", self.revenue);
        visit("date", self.date);
    }
};

class AdsData final : public IDataContainer {
public:
    static constexpr std::string_view K_FileName = "adsData";

    std::string advertisingId;
    double revenue_pending_banners = 0.0;
    std::vector<AdRevenueRegistry> revenue_registry_24h;

    void Load() override;
    void Save() override;
    void ResetData() override;

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        // A named local lives until the function ends, so it spans the list visit below; an
        // unnamed temporary would be gone before it.
        const Json::DroppedElements dropped(K_FileName, self.m_droppedElementsOnLoad);
        visit("advertisingId", self.advertisingId);
        Json::VisitFinite(visit, "revenue_pending_banners", self.revenue_pending_banners);
        Json::VisitStoredList(visit, "revenue_registry_24h", self.revenue_registry_24h,
                              Json::StoredList::Keyed);
    }

private:
    // Not visited in JsonFields, so it describes the last load and is not part of the saved data.
    bool m_droppedElementsOnLoad = false;
};

} // namespace Torvane::Data
