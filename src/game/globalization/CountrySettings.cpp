/*
 * Finds the record for a country by linear search; an unknown code, a missing entry or a first
 * match without a flag yields m_unknownData, which OnEnable fills.
 */
#include "game/globalization/CountrySettings.h"

#include <algorithm>

namespace Torvane::Globalization {

const CountryData& CountrySettings::GetCountryData(CountryCode code) const {
    if (code == CountryCode::UNKNOWN) return m_unknownData;
    auto it = std::find_if(countrySettings.begin(), countrySettings.end(),
                           [code](const CountryData& data) { return data.Code == code; });
    return it != countrySettings.end() && it->IsValid() ? *it : m_unknownData;
}

} // namespace Torvane::Globalization
