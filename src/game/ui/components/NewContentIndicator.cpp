#include "game/ui/components/NewContentIndicator.h"

#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"

#include <charconv>
#include <cstdint>

namespace Torvane::Utility::UI {

namespace {

// The next dotted part from `text`, consuming it and its dot; 0 when it is empty or not a number.
std::uint64_t NextPart(std::string_view& text) {
    const auto dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc{} || end != part.data() + part.size()) return 0;
    return value;
}

} // namespace

bool IsNewerVersion(std::string_view configured, std::string_view visited) {
    while (!configured.empty() || !visited.empty()) {
        const std::uint64_t a = NextPart(configured);
        const std::uint64_t b = NextPart(visited);
        if (a != b) return a > b;
    }
    return false;
}

void NewContentIndicator::OnEnable() {
    Refresh();
}

void NewContentIndicator::Refresh() {
    if (m_indicatorID == Data::ContentIndicatorID::NONE || !Data::DataManager::HasInstance()) return;
    // On the first run the content counts as seen; recorded once, not at every display of its screen.
    if (Data::GamePreferences::FirstRun() && !m_firstRunVisitRecorded) {
        SetVisited();
        m_firstRunVisitRecorded = true;
    }
    const auto configured = Data::DataManager::userSettings().GetIndicatorSettings(m_indicatorID);
    const auto& visited = Data::DataManager::userData().GetIndicatorState(m_indicatorID);
    if (auto* badge = m_indicatorContainer.Get())
        badge->SetActive(IsNewerVersion(configured.versionNotification, visited.appVersionVisited));
}

void NewContentIndicator::SetVisited() {
    if (!Data::DataManager::HasInstance()) return;
    Data::DataManager::userData().SetIndicatorState(m_indicatorID);
    Data::DataManager::userData().Save();
}

} // namespace Torvane::Utility::UI
