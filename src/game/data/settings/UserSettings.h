#pragma once

#include <string>
#include <vector>

#include "game/data/containers/ContentIndicatorState.h"
#include "game/data/settings/KeyframeCurve.h"

namespace Torvane::Data {

// From which application version a new-content badge counts as new.
struct ContentIndicatorSettings {
    ContentIndicatorID indicatorID = ContentIndicatorID::NONE;
    std::string versionNotification;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("indicatorID", self.indicatorID);
        visit("versionNotification", self.versionNotification);
    }
};

// Badge versions and the curves of the victory/defeat ratio. Read from "settings/user_settings.json".
class UserSettings {
public:
    // The entry of that badge, or {NONE, "0.5.0"} when there is none.
    ContentIndicatorSettings GetIndicatorSettings(ContentIndicatorID id) const;

    const KeyframeCurve& winExperienceGainCurve() const { return m_winExperienceGainCurve; }
    const KeyframeCurve& lostExperiencePenaltyCurve() const { return m_lostExperiencePenaltyCurve; }
    float experiencePenaltyMultipler() const { return m_experiencePenaltyMultipler; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_indicatorSettings", self.m_indicatorSettings);
        visit("m_winExperienceGainCurve", self.m_winExperienceGainCurve);
        visit("m_lostExperiencePenaltyCurve", self.m_lostExperiencePenaltyCurve);
        visit("m_experiencePenaltyMultipler", self.m_experiencePenaltyMultipler);
    }

private:
    std::vector<ContentIndicatorSettings> m_indicatorSettings;
    KeyframeCurve m_winExperienceGainCurve;
    KeyframeCurve m_lostExperiencePenaltyCurve;
    float m_experiencePenaltyMultipler = 2.0F;
};

} // namespace Torvane::Data
