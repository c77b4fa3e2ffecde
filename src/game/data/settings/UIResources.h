#pragma once

#include <string>
#include <vector>

namespace Torvane::Data {

// Interface images by asset name (race screen, race dialogs, header avatars). Read from
// "settings/ui_resources.json"; never saved.
class UIResources {
public:
    const std::vector<std::string>& gifts() const { return m_gifts; }
    const std::vector<std::string>& UI_horses() const { return m_UI_horses; }
    const std::vector<std::string>& rankingMedals() const { return m_rankingMedals; }
    const std::vector<std::string>& avatars() const { return m_avatars; }

    // The avatar of a stored index, clamped into the table; empty when there are no avatars.
    const std::string& Avatar(int index) const;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_gifts", self.m_gifts);
        visit("m_UI_horses", self.m_UI_horses);
        visit("m_rankingMedals", self.m_rankingMedals);
        visit("m_avatars", self.m_avatars);
    }

private:
    std::vector<std::string> m_gifts;
    std::vector<std::string> m_UI_horses;
    std::vector<std::string> m_rankingMedals;
    std::vector<std::string> m_avatars;
};

} // namespace Torvane::Data
