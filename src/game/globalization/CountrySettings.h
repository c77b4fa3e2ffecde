#pragma once

#include "game/globalization/CountryCode.h"
#include "platform/world/Sprite.h"

#include <vector>

namespace Torvane::Globalization {

struct CountryData {
    CountryCode Code = CountryCode::UNKNOWN;
    Platform::Sprite Flag;

    bool IsValid() const { return Code != CountryCode::UNKNOWN && !Flag.IsEmpty(); }
};

// Maps country codes to flag images.
class CountrySettings {
public:
    Platform::Sprite NoFlag;
    Platform::Sprite UnknownFlag;
    std::vector<CountryData> countrySettings;

    // What enabling the asset does: the record shown for every code without a usable entry.
    void OnEnable() { m_unknownData = {CountryCode::UNKNOWN, UnknownFlag}; }
    const CountryData& UnknownData() const { return m_unknownData; }

    // The first entry with the code when it is valid, else the unknown record.
    const CountryData& GetCountryData(CountryCode code) const;

private:
    CountryData m_unknownData;
};

} // namespace Torvane::Globalization
