#pragma once

#include <string_view>
#include <vector>

#include "game/data/containers/ABTest.h"
#include "game/data/containers/IDataContainer.h"
#include "game/data/json/StoredList.h"

namespace Torvane::Data {

class ABTestData final : public IDataContainer {
public:
    static constexpr std::string_view FILENAME = "abData";

    void Load() override;
    void Save() override;
    void ResetData() override { m_abTests.clear(); }

    // The stored test, or {testId, A, not sent} without storing it.
    ABTest GetABTest(ABTestId testId) const;
    bool HasABTest(ABTestId testId) const;
    int CountABTests() const { return static_cast<int>(m_abTests.size()); }
    std::vector<ABTest> GetUserABTests() const { return m_abTests; }
    // Replaces the entry of the same test or appends it.
    void SetABTest(const ABTest& test);

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Json::DroppedElements dropped(FILENAME, self.m_droppedElementsOnLoad);
        Json::VisitStoredList(visit, "m_abTests", self.m_abTests, Json::StoredList::Keyed);
    }

private:
    std::vector<ABTest> m_abTests;
    bool m_droppedElementsOnLoad = false;
};

} // namespace Torvane::Data
