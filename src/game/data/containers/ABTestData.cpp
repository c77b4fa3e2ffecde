/*
 * Keeps the user's test groups as a list searched by test id and stored through SaveFiles; a
 * lookup that finds nothing answers group A.
 */
#include "game/data/containers/ABTestData.h"

#include "game/data/containers/RecordList.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

namespace {
// Captures the id by value, so the predicate stays valid after this function returns.
auto ById(ABTestId id) {
    return [id](const ABTest& t) { return t.TestId == id; };
}
} // namespace

void ABTestData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FILENAME, *this);
}

void ABTestData::Save() {
    (void)SaveFiles::SaveToFile(FILENAME, *this);
}

ABTest ABTestData::GetABTest(ABTestId testId) const {
    const ABTest* found = FindRecord(m_abTests, ById(testId));
    return found ? *found : ABTest{testId, ABGroup::A};
}

// Tells a stored group A from the fallback of GetABTest, which reads the same.
bool ABTestData::HasABTest(ABTestId testId) const {
    return FindRecord(m_abTests, ById(testId)) != nullptr;
}

void ABTestData::SetABTest(const ABTest& test) {
    ReplaceOrAppend(m_abTests, ById(test.TestId), test);
}

} // namespace Torvane::Data
