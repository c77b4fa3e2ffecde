/*
 * Looks up a badge's settings and hands back a copy.
 */
#include "game/data/settings/UserSettings.h"

#include "game/data/containers/RecordList.h"

namespace Torvane::Data {

ContentIndicatorSettings UserSettings::GetIndicatorSettings(ContentIndicatorID id) const {
    const ContentIndicatorSettings* found = FindRecord(
        m_indicatorSettings, [id](const ContentIndicatorSettings& s) { return s.indicatorID == id; });
    // Carries NONE, not the requested id, so a caller can recognise the fallback.
    return found ? *found : ContentIndicatorSettings{ContentIndicatorID::NONE, "0.5.0"};
}

} // namespace Torvane::Data
