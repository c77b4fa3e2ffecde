/*
 * Stores the advertising data through SaveFiles and turns the time of a new revenue record into
 * date text when the record is built.
 */
#include "game/data/containers/AdsData.h"

#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

using Utility::TimeOfDay::DateTimeUtility;

AdRevenueRegistry::AdRevenueRegistry(AdType type, double value, Utility::TimeOfDay::DateTime when)
    : adType(type), revenue(value),
      date(DateTimeUtility::SerializeDateTime(when, DateTimeUtility::FORMAT_DATE)) {}

void AdsData::Load() {
    (void)SaveFiles::LoadFromFileOverride(K_FileName, *this);
}

void AdsData::Save() {
    (void)SaveFiles::SaveToFile(K_FileName, *this);
}

// Clears the saved fields only; the flag of the last load keeps its value.
void AdsData::ResetData() {
    advertisingId.clear();
    revenue_pending_banners = 0.0;
    revenue_registry_24h.clear();
}

} // namespace Torvane::Data
