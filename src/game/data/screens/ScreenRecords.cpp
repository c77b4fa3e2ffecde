#include "game/data/screens/ScreenRecords.h"

#include <memory>

namespace Torvane::Data {

namespace {

std::unique_ptr<ScreenRecords>& Storage() {
    static std::unique_ptr<ScreenRecords> records;
    return records;
}

} // namespace

ScreenRecords& ScreenRecords::Live() {
    auto& records = Storage();
    if (!records) records = std::make_unique<ScreenRecords>();
    return *records;
}

void ScreenRecords::Enable() {
    auto& live = Live();
    live.m_gameScreenData.OnEnable();
    live.m_gameOverviewScreenData.OnEnable();
    live.m_horseRaceScreenData.OnEnable();
    live.m_promotionDialogData.OnEnable();
    live.m_horseRaceDialogData.OnEnable();
    live.m_endGameWatchDialogData.OnEnable();
    live.m_settingsData.Load();
}

void ScreenRecords::ResetForTests() {
    Storage().reset();
}

} // namespace Torvane::Data
