/*
 * Runs the race as a small state machine over the stored race record: None and Ready follow the
 * weekly window, joining moves Ready to Running, and a finished race waits until its prize is
 * processed. Status checks on a running race replay the opponents' due steps first, then judge the
 * places, so ranking has to follow score changes before anyone asks whether the race is decided.
 * Nothing moves until both stored containers are loaded and the stored race was checked. The race,
 * the drawn prize and the player's hints are saved separately, each by the step that changes it.
 */
#include "game/events/HorseRaceEventHandler.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/events/EventContainers.h"
#include "game/events/HorseRaceOpponents.h"
#include "game/gameplay/core/GameMode.h"
#include "game/gameplay/core/GameplayManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

namespace Torvane::GameEvents {

using Data::DataManager;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;
using Utility::TimeOfDay::TimeSpan;

namespace {

constexpr std::string_view LOG_PREFIX = "[HorseRaceEvent]";
// A joined race never lasts longer than one week plus the end's minute.
constexpr auto LONGEST_RACE = std::chrono::days{7} + std::chrono::minutes{1};

bool IsFinishedStatus(GameEventStatus status) {
    return status == GameEventStatus::Finished || status == GameEventStatus::FinishedTimeout;
}

// Takes FinishedTimeout as the highest status. One added with a higher value must move this bound,
// or stored races carrying it are closed at start-up.
bool IsKnownStatus(GameEventStatus status) {
    return static_cast<std::uint8_t>(status) <= static_cast<std::uint8_t>(GameEventStatus::FinishedTimeout);
}

// Rounds to the nearest integer, halves to even.
int RoundHalfToEven(float value) {
    const double floor = std::floor(static_cast<double>(value));
    const double diff = static_cast<double>(value) - floor;
    // 2.6 gives 3, while the exact halves 2.5 and 3.5 go to the even neighbours 2 and 4.
    double rounded = diff > 0.5 ? floor + 1.0 : floor;
    if (diff == 0.5) rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    // Converting a double that int cannot hold is undefined, hence the clamp before the cast.
    return static_cast<int>(std::clamp(rounded, -1.0e9, 1.0e9));
}

// Adds race prize hints to the player's record and saves it.
void PayHints(std::int32_t quantity) {
    auto& inventory = DataManager::userData().Inventory();
    inventory.Hints(inventory.Hints() + Data::Security::SafeInt(quantity));
    DataManager::userData().Save();
}

// A step due by now that has not fired yet.
struct DueStep {
    DateTime due;
    std::size_t entry;
    // Points into the stored schedule, so the schedules must not grow or shrink while due steps
    // are held.
    LocalEventTimeTrigger* step;
};

} // namespace

HorseRaceData& HorseRaceEventHandler::Race() const {
    return EventContainers::horseRaceData();
}

GameEventsData& HorseRaceEventHandler::EventsData() const {
    return EventContainers::gameEventsData();
}

void HorseRaceEventHandler::Awake() {
    GameEventHandler::Awake();
    // One engine feeds the opponents' draws and later the prize quantity. With a fixed seed the
    // order of draws matters: adding or moving one shifts the results of those after it.
    m_rng.seed(m_services.seed ? *m_services.seed : Platform::Random::Shared().NextU64());
    HorseRaceEventSettings settings;
    if (m_services.settings) {
        settings = *m_services.settings;
        if (const std::string refused = settings.Validate(); !refused.empty()) {
            Platform::Log::Warning(
                fmt::format("{} settings refused, the race stays closed: {}", LOG_PREFIX, refused));
            // Leaves m_settings empty, which is what the rest of the class reads as a closed race:
            // CanStartEvent answers false and CurrentVariation null.
            return;
        }
        m_settings = std::move(settings);
    } else if (HorseRaceEventSettings::Load(settings)) {
        m_settings = std::move(settings);
    }
}

void HorseRaceEventHandler::Start() {
    TryBegin();
}

// Tried from Start, from each tick and from a scored game, so the race begins at whichever comes
// first after both containers are loaded. Later calls return at once.
bool HorseRaceEventHandler::TryBegin() {
    if (m_begun) return true;
    if (!Race().IsLoaded() || !EventsData().IsLoaded()) return false;
    // Set before the steps below, because UpdateEventStatus and ValidateOpponentScores do nothing
    // until it is true.
    m_begun = true;
    // The window comes first, since the status rules for a stored Ready race do not read it
    // themselves. The stored race is checked next, so that those rules work on scores, places and
    // a variation already found usable.
    LoadEventDates();
    CheckStoredRace();
    UpdateEventStatus();
    RefreshContainerUI();
    // Steps that fell due while the application was in the background are replayed on resume,
    // without waiting for a tick.
    m_resumeSubscription =
        GetRuntime().ev_OnApplicationResume.Subscribe([this] { ValidateOpponentScores(); });
    ValidateOpponentScores();
    return true;
}

const HorseRaceEventSettings& HorseRaceEventHandler::settings() const {
    // Stands in when no settings are loaded, so callers can read plain defaults without testing
    // first.
    static const HorseRaceEventSettings none;
    return m_settings ? *m_settings : none;
}

const HorseRaceEventVariation* HorseRaceEventHandler::CurrentVariation() const {
    if (!m_settings) return nullptr;
    const int index = Race().eventIndex;
    // The index comes from a stored file and the list from the settings, so the two may disagree.
    // Null then turns the score target into 0 and stops scoring.
    if (index < 0 || static_cast<std::size_t>(index) >= m_settings->m_eventVariations.size()) return nullptr;
    return &m_settings->m_eventVariations[static_cast<std::size_t>(index)];
}

int HorseRaceEventHandler::GetMaxOpponents() const {
    return settings().m_maxOpponents;
}

int HorseRaceEventHandler::GetMaxEventScore() const {
    const HorseRaceEventVariation* variation = CurrentVariation();
    return variation ? variation->winScore : 0;
}

int HorseRaceEventHandler::GetMaxOpponentScoreGain() const {
    const HorseRaceEventVariation* variation = CurrentVariation();
    return variation ? variation->maxAddScore : 0;
}

int HorseRaceEventHandler::GetSelfPosition() const {
    const EventRankingPosition* self = Race().Self();
    return self ? self->position : 0;
}

GameEventStatus HorseRaceEventHandler::status() const {
    return Race().status;
}

// The value is stored before the event is raised, so a listener that asks for the status gets the
// new one.
void HorseRaceEventHandler::status(GameEventStatus value) {
    if (value == Race().status) return;
    Race().status = value;
    RefreshContainerUI();
    OnStatusUpdated.Raise(value);
}

void HorseRaceEventHandler::SaveRace() const {
    Race().Save();
}

void HorseRaceEventHandler::LoadEventDates() {
    if (!m_settings) return;
    const DateTime now = LocalNow();
    const bool next = GameEventTimePoint::DayOfWeek(now) < m_settings->m_eventStart.m_day;
    m_dateStart = m_settings->m_eventStart.GetDate(now, next);
    const HorseRaceData& data = Race();
    // Before joining, the end follows from the window's start. A joined race keeps the end written
    // when it was joined, so a new week or changed settings do not move it.
    if (data.end_date.empty() || data.status == GameEventStatus::None ||
        data.status == GameEventStatus::Ready)
        m_dateEnd = m_settings->m_eventEnd.GetDate(m_dateStart, true);
    else
        m_dateEnd = DateTimeUtility::ParseDateTime(data.end_date);
}

bool HorseRaceEventHandler::CanStartEvent() const {
    if (!m_settings) return false;
    const DataManager* data = DataManager::HasInstance() ? DataManager::Instance() : nullptr;
    if (data == nullptr || DataManager::userData().Stats().initialGamesPlayed.GetValue() <= 2) return false;
    // Rounded to whole milliseconds so that fractions of a minute count: 1.5 becomes 90000.
    const auto minutesToStart = std::chrono::milliseconds{static_cast<std::int64_t>(
        std::llround(static_cast<double>(m_settings->m_minutesToStart) * 60'000.0))};
    // The same test offers a race and withdraws it: with a minimum of 60 minutes, an offer not
    // taken up is dropped once 59 remain.
    return LocalNow() >= m_dateStart && GetRemainingTime() >= minutesToStart;
}

// Takes the first variation whose range holds the rounded average; a negative maximum means no
// upper bound. With ranges 0 to 2 and 3 to -1, an average of 2.5 rounds to 2 and picks the first,
// 3.5 rounds to 4 and picks the second.
int HorseRaceEventHandler::GetEventIndex() const {
    if (!m_settings || !DataManager::HasInstance()) return 0;
    const int games = RoundHalfToEven(DataManager::userData().Stats().GetAvgGamesPlayed());
    const auto& variations = m_settings->m_eventVariations;
    for (std::size_t i = 0; i < variations.size(); ++i) {
        const HorseRaceEventVariation& v = variations[i];
        if (v.expectedAverageGamesPlayedMin <= games &&
            (v.expectedAverageGamesPlayedMax < 0 || v.expectedAverageGamesPlayedMax >= games))
            return static_cast<int>(i);
    }
    // An average that fits no range gets the last variation. An empty list gives -1, which
    // CurrentVariation answers with null.
    return static_cast<int>(variations.size()) - 1;
}

// Reads the stored places, so SortPositions must have run since the last score change. Places are
// unique after ranking, so three matches mean that first, second and third all stand at the
// target.
bool HorseRaceEventHandler::IsDecided() const {
    const int target = GetMaxEventScore();
    const auto& positions = Race().positions;
    const auto atTarget =
        std::count_if(positions.begin(), positions.end(), [&](const EventRankingPosition& e) {
            return IsWinnerPosition(e.position) && e.score >= target;
        });
    return atTarget >= 3;
}

bool HorseRaceEventHandler::ProcessLocalOpponentsScores() {
    // Without a variation the target is 0, and AddScore would clamp the scores it touches down to
    // 0.
    if (status() != GameEventStatus::Running || CurrentVariation() == nullptr) return false;
    if (IsDecided()) return false;
    HorseRaceData& data = Race();
    const DateTime now = LocalNow();
    // Every due step in the order of its due time (list order among equal times), so that a late look
    // replays the race exactly as it ran.
    std::vector<DueStep> due;
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        // The player's score comes from finished games, not from a schedule.
        if (i == HorseRaceData::SELF_INDEX) continue;
        const int schedule = data.GetOpponentDataIndex(data.positions[i].player.uid);
        // An entry without a schedule keeps its score and its place in the list.
        if (schedule < 0) continue;
        for (LocalEventTimeTrigger& step :
             data.opponentsData[static_cast<std::size_t>(schedule)].eventTriggers) {
            if (step.triggered) continue;
            const DateTime at = DateTimeUtility::ParseDateTime(step.datestr);
            if (at <= now) due.push_back({at, i, &step});
        }
    }
    if (due.empty()) return false;
    std::stable_sort(due.begin(), due.end(),
                     [](const DueStep& a, const DueStep& b) { return a.due < b.due; });
    bool changed = false;
    for (const DueStep& step : due) {
        // Stamped with the due time rather than the present, so equal scores rank by who got there
        // first in the race, not by when the replay ran.
        AddScore(static_cast<int>(step.entry), step.step->value, step.due);
        // Stored with the schedule, so a later replay, even after a restart, does not add the step
        // again.
        step.step->triggered = true;
        changed = true;
        // Ranked after each step, not once at the end, because the decision below reads the
        // places. Steps left over when the race is decided stay untriggered, and later replays
        // stop at the first check.
        data.SortPositions();
        // Once three of the first three places reached the target, the race is decided.
        if (IsDecided()) break;
    }
    if (!changed) return false;
    // Nothing is saved here; the caller saves, which lets joining write the race once after its
    // other changes.
    OnOpponentsScoreChanged.Raise();
    return true;
}

void HorseRaceEventHandler::ValidateOpponentScores() {
    if (m_begun && ProcessLocalOpponentsScores()) SaveRace();
}

// Neither ranks nor saves: the places are stale until the caller runs SortPositions.
void HorseRaceEventHandler::AddScore(int index, int score, DateTime when) {
    auto& positions = Race().positions;
    if (index < 0 || static_cast<std::size_t>(index) >= positions.size()) return;
    EventRankingPosition& entry = positions[static_cast<std::size_t>(index)];
    // Summed in 64 bits so that a large stored score plus a large step cannot overflow before the
    // clamp.
    const std::int64_t sum = std::int64_t{entry.score} + score;
    // With a target of 10, a score of 8 plus 5 ends at 10. The inner max keeps the upper bound
    // from falling below 0, as clamp is undefined with crossed bounds.
    entry.score =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::max(0, GetMaxEventScore())));
    entry.score_date = DateTimeUtility::SerializeDateTime(when);
}

void HorseRaceEventHandler::AddScore(const std::string& uid, int score) {
    const auto& positions = Race().positions;
    const auto it = std::find_if(positions.begin(), positions.end(),
                                 [&](const EventRankingPosition& e) { return e.player.uid == uid; });
    // An unknown uid is ignored; among entries with the same uid the first one takes the points.
    if (it == positions.end()) return;
    AddScore(static_cast<int>(it - positions.begin()), score, LocalNow());
}

bool HorseRaceEventHandler::CanAddScore(bool victory) const {
    const auto* gameplay = Gameplay::Core::GameplayManager::HasInstance()
                               ? Gameplay::Core::GameplayManager::Instance()
                               : nullptr;
    if (gameplay == nullptr || gameplay->selectedGameMode() != Gameplay::GameMode::HumanVSAI) return false;
    const HorseRaceEventVariation* variation = CurrentVariation();
    return status() == GameEventStatus::Running && variation != nullptr &&
           (!variation->winGamesOnly || victory);
}

bool HorseRaceEventHandler::ScorePlayerGame(bool victory) {
    if (!TryBegin()) return false;
    // The opponents first: a race decided or timed out before this game ended takes no more points.
    UpdateEventStatus();
    if (!CanAddScore(victory)) return false;
    AddScore(static_cast<int>(HorseRaceData::SELF_INDEX), 1, LocalNow());
    // The places must be current before the status check below, which decides by them whether this
    // point ended the race.
    Race().SortPositions();
    // Saved here because the status check does not save when the race simply goes on.
    SaveRace();
    if (DataManager::HasInstance()) DataManager::gameOverviewScreenData().SetEventFlag_HorseRace();
    UpdateEventStatus();
    return true;
}

bool HorseRaceEventHandler::CanDisplayEventNotification() const {
    const auto* gameplay = Gameplay::Core::GameplayManager::HasInstance()
                               ? Gameplay::Core::GameplayManager::Instance()
                               : nullptr;
    return gameplay != nullptr && gameplay->selectedGameMode() == Gameplay::GameMode::HumanVSAI &&
           status() != GameEventStatus::None;
}

// The place is filled in even when the answer is false, which lets the dialog show where a losing
// player came.
bool HorseRaceEventHandler::HasEarnedPrize(int& place) const {
    place = GetSelfPosition();
    const EventRankingPosition* self = Race().Self();
    // The variation is tested because without one the target reads 0 and any score would pass.
    return IsWinnerPosition(place) && self != nullptr && CurrentVariation() != nullptr &&
           self->score >= GetMaxEventScore();
}

bool HorseRaceEventHandler::HasEarnedPrize() const {
    int place = 0;
    return HasEarnedPrize(place);
}

// None becomes Ready when a race can start, and Ready falls back to None when it no longer can.
// Running ends here too, but is entered through JoinEvent, and the finished states are left
// through ProcessEventFinished.
void HorseRaceEventHandler::UpdateEventStatus() {
    if (!m_begun) return;
    switch (status()) {
    case GameEventStatus::None:
        // The window first, so that a new week's race is offered on its first tick.
        LoadEventDates();
        if (!CanStartEvent()) {
            if (IsContainerDisplaying()) DisplayEventContainer(false, false);
            return;
        }
        // Chosen before the status changes, so listeners already see the right variation. It then
        // stays fixed while the offer stands, even if the player's average moves.
        Race().eventIndex = GetEventIndex();
        status(GameEventStatus::Ready);
        SaveRace();
        return;
    case GameEventStatus::Ready:
        if (!CanStartEvent()) {
            status(GameEventStatus::None);
            SaveRace();
        }
        return;
    case GameEventStatus::Running: {
        // Opponents may have reached the target since the last look, so their steps count before
        // the end is judged.
        ValidateOpponentScores();
        // Ended early: the player's own entry at the target in the first three, or three such entries.
        // Checked before the time-out, so a race decided before its end reads the same however late one
        // looks at it.
        const int target = GetMaxEventScore();
        int reached = 0;
        bool ended = false;
        const auto& positions = Race().positions;
        for (std::size_t i = 0; i < positions.size() && !ended; ++i) {
            if (!IsWinnerPosition(positions[i].position) || positions[i].score < target) continue;
            ++reached;
            // The player's entry comes first in the loop. Opponents at the target in places 1 and
            // 2 leave the race open; the player reaching it in place 3 ends it, and so does a
            // third opponent.
            ended = i == HorseRaceData::SELF_INDEX || reached == 3;
        }
        if (ended) {
            // A player without a prize goes straight to None, since there is nothing to collect.
            // The old entries stay in the record until the next join clears them.
            status(HasEarnedPrize() ? GameEventStatus::Finished : GameEventStatus::None);
            SaveRace();
        } else if (GetRemainingTime() <= TimeSpan::zero()) {
            status(HasEarnedPrize() ? GameEventStatus::FinishedTimeout : GameEventStatus::None);
            SaveRace();
        } else {
            RefreshContainerUI();
        }
        return;
    }
    // Held until the prize is processed, so a new week does not replace a race whose prize is
    // still waiting.
    case GameEventStatus::Finished:
    case GameEventStatus::FinishedTimeout: return;
    }
}

void HorseRaceEventHandler::OnEventTick() {
    if (!TryBegin()) return;
    UpdateEventStatus();
    const bool watched =
        (m_services.isRaceScreenDisplayed && m_services.isRaceScreenDisplayed()) || IsContainerDisplaying();
    if (!watched || status() != GameEventStatus::Running) return;
    const double now = GetRuntime().GetTime().UnscaledTime();
    if (now >= m_checkScoresTime) {
        ValidateOpponentScores();
        m_checkScoresTime += CHECK_SCORES_INTERVAL;
    }
}

void HorseRaceEventHandler::OnDisplay(bool display) {
    if (display) ValidateOpponentScores();
}

// Clears what an earlier race left behind but keeps eventIndex, which was chosen with the offer
// and is needed to build the entries.
void HorseRaceEventHandler::ResetMainData() {
    if (DataManager::HasInstance()) DataManager::horseRaceScreenData().ResetData();
    GameEventsData& events = EventsData();
    events.ClearProcessEventRewardAction();
    // A prize left in the store would make SelectReward keep the old quantity instead of drawing
    // one for the new race.
    if (events.RewardExists(GameEvent::HorseRace)) {
        events.RemoveReward(GameEvent::HorseRace);
        events.Save();
    }
    Race().positions.clear();
    Race().opponentsData.clear();
}

void HorseRaceEventHandler::JoinEvent() {
    if (!m_begun || status() != GameEventStatus::Ready || !m_settings) return;
    ResetMainData();
    // Comes before the replay below, which does nothing unless the race is running.
    status(GameEventStatus::Running);
    // Fixes the end for this race; LoadEventDates reads it back from now on.
    Race().end_date = DateTimeUtility::SerializeDateTime(m_dateEnd);
    CreateEntries(LocalNow());
    // Called directly rather than through ValidateOpponentScores, as the race is saved once below.
    ProcessLocalOpponentsScores();
    // New entries carry place 0, so they are ranked here even when no step was due.
    Race().SortPositions();
    SaveRace();
    RefreshContainerUI();
}

void HorseRaceEventHandler::CreateEntries(DateTime now) {
    HorseRaceData& data = Race();
    const HorseRaceEventVariation* variation = CurrentVariation();
    if (variation == nullptr) return;
    const bool hasData = DataManager::HasInstance();
    const std::string userId = hasData ? DataManager::userData().userID : std::string{};
    const std::string startText = DateTimeUtility::SerializeDateTime(m_dateStart);
    // Pushed first because the player's entry is found by index 0. All entries start with score 0
    // and the same date, so ties keep list order and the player begins in first place.
    data.positions.push_back({{userId, Data::GamePreferences::AvatarIndex()}, 0, 0, startText});

    const int avatars = hasData ? static_cast<int>(DataManager::uiResources().avatars().size()) : 0;
    // The maximum counts the player too: a value of 5 asks for 4 opponents.
    const std::vector<std::string> ids = DrawOpponentIds(m_settings->m_maxOpponents - 1, userId, m_rng);
    for (const std::string& id : ids) {
        // The distribution includes both ends, hence the minus one; with no avatars the index is
        // 0.
        const int avatar = avatars > 0 ? std::uniform_int_distribution<int>(0, avatars - 1)(m_rng) : 0;
        data.positions.push_back({{id, avatar}, 0, 0, startText});
    }

    const float skill =
        hasData ? DataManager::userData().Stats().GetSkillRatio(DataManager::userSettings()) : 0.0F;
    OpponentPace pace;
    // Counted from the moment of joining, not from the start of the window, so a late joiner meets
    // opponents paced for the time that is left.
    pace.remainingHours = DateTimeUtility::TotalHours(m_dateEnd - now);
    pace.winScore = variation->winScore;
    pace.maxAddScore = variation->maxAddScore;
    pace.minimumDelayMinutes = m_settings->m_opponentDelayMinutesMinimum;
    pace.delayCurve = &m_settings->m_opponentDelayCurve;
    for (const std::string& id : ids) {
        // Drawn for each opponent, so one race can mix difficulty levels. The rest of the pace is
        // shared.
        const int level = m_settings->GetDifficultyLevelIndex(skill, m_rng);
        pace.delayMultiplierMax =
            m_settings->m_raceDifficultyLevels[static_cast<std::size_t>(level)].delayMultiplerMax;
        data.opponentsData.push_back({id, BuildOpponentSchedule(pace, now, m_rng)});
    }
}

void HorseRaceEventHandler::SelectReward() {
    if (!m_begun) return;
    int place = 0;
    auto& dialog = DataManager::horseRaceDialogData();
    if (!HasEarnedPrize(place)) {
        dialog.place = place;
        dialog.wonPrize = false;
        return;
    }
    GameEventsData& events = EventsData();
    // The quantity is drawn once and saved, so opening the dialog again shows the same prize
    // instead of a new draw.
    if (!events.RewardExists(GameEvent::HorseRace)) {
        // The variation cannot be null here, since HasEarnedPrize already required one.
        const std::int32_t quantity = CurrentVariation()->rewards.GetValue(place, m_rng);
        events.SetReward({GameEvent::HorseRace, GameItemType::HINT, quantity});
        events.Save();
    }
    // Set even when the prize was drawn earlier. The action holds a handle, not a plain pointer,
    // so it does nothing if this handler is gone when it runs.
    events.SetProcessEventRewardAction([handle = Platform::Handle<HorseRaceEventHandler>::From(*this)] {
        if (HorseRaceEventHandler* live = handle.Get()) live->ProcessEventFinished();
    });
    dialog.place = place;
    dialog.wonPrize = true;
}

void HorseRaceEventHandler::ProcessEventFinished() {
    if (!m_begun || status() == GameEventStatus::Running) return;
    GameEventsData& events = EventsData();
    // A copy, so the quantity outlives the removal below.
    const GameEventReward prize = events.GetReward(GameEvent::HorseRace);
    if (IsWinnerPosition(GetSelfPosition()) && prize.IsValid() && prize.itemType == GameItemType::HINT &&
        prize.quantity > 0 && DataManager::HasInstance())
        PayHints(prize.quantity);
    // Removed whether or not it was paid, so a second call finds no prize and pays nothing.
    events.RemoveReward(GameEvent::HorseRace);
    events.ClearProcessEventRewardAction();
    // A race that ended early may leave enough of the window for another. It is offered again with
    // the same variation, as eventIndex is not chosen anew on this path.
    status(CanStartEvent() ? GameEventStatus::Ready : GameEventStatus::None);
    SaveRace();
    events.Save();
}

void HorseRaceEventHandler::CheckStoredRace() {
    const HorseRaceData& data = Race();
    const GameEventStatus stored = data.status;
    if (!IsKnownStatus(stored))
        return CloseBrokenRace(fmt::format("its status {} is unknown", static_cast<int>(stored)));
    // Neither state has a joined race, so the checks on entries, end and scores do not apply.
    if (stored == GameEventStatus::None || stored == GameEventStatus::Ready) {
        if (!m_settings && stored == GameEventStatus::Ready)
            CloseBrokenRace("the race settings were refused");
        return;
    }
    if (!m_settings) return CloseBrokenRace("the race settings were refused");
    if (CurrentVariation() == nullptr)
        return CloseBrokenRace(fmt::format("its variation {} is unknown", data.eventIndex));
    // There must be the player's entry and one for each schedule: 4 opponents need at least 5
    // entries.
    if (data.positions.empty() || data.positions.size() < data.opponentsData.size() + 1)
        return CloseBrokenRace(fmt::format("it holds {} entries for {} opponents", data.positions.size(),
                                           data.opponentsData.size()));
    const DateTime end = DateTimeUtility::ParseDateTime(data.end_date);
    // An end eight days ahead closes the race. An end already past is accepted here and left to
    // the status rules, which time the race out.
    if (end != DateTimeUtility::MinValue() && end - LocalNow() > LONGEST_RACE)
        return CloseBrokenRace(fmt::format("it ends on {}, after this week", data.end_date));
    // Scores outside 0 .. the target are brought back into it, and the places worked out again from them.
    for (EventRankingPosition& entry : Race().positions)
        entry.score = std::clamp(entry.score, 0, GetMaxEventScore());
    Race().SortPositions();
    // Asked after clamping and ranking, because the answer depends on both the score and the
    // place.
    if (IsFinishedStatus(stored) && !HasEarnedPrize())
        return CloseBrokenRace("it ended without a prize the player earned");
}

void HorseRaceEventHandler::CloseBrokenRace(const std::string& reason) {
    GameEventsData& events = EventsData();
    const GameEventReward prize = events.GetReward(GameEvent::HorseRace);
    // A prize already drawn was earned: it is paid, once, rather than lost with the race.
    const bool pay = prize.IsValid() && prize.itemType == GameItemType::HINT && prize.quantity > 0 &&
                     DataManager::HasInstance();
    Platform::Log::Warning(
        fmt::format("{} the stored race cannot go on ({}); it is closed{}", LOG_PREFIX, reason,
                    pay ? fmt::format(" and its prize of {} hints paid", prize.quantity) : ""));
    if (pay) PayHints(prize.quantity);
    // Tested apart from the payment, so a stored prize that could not be paid is removed as well.
    if (events.GetRewardIndex(GameEvent::HorseRace) >= 0) {
        events.RemoveReward(GameEvent::HorseRace);
        events.Save();
    }
    // ResetData sets the index to 0, so it is kept aside and put back if the settings still have
    // that variation.
    const std::int32_t index = Race().eventIndex;
    Race().ResetData();
    if (m_settings && index >= 0 && static_cast<std::size_t>(index) < m_settings->m_eventVariations.size())
        Race().eventIndex = index;
    // Must follow the reset: with the stored end and status cleared, the end is worked out from
    // the window again instead of from the closed race.
    LoadEventDates();
    SaveRace();
}

void HorseRaceEventHandler::OnPanelButton() {
    DisplayEventContainer(false, true);
    switch (status()) {
    case GameEventStatus::None: return;
    case GameEventStatus::Ready:
        if (m_services.showScreen) m_services.showScreen(UI::ScreenType::HorseRaceEventDialog);
        return;
    default:
        // Running and finished races both come here. The screen hooks are optional, and a missing
        // one is skipped.
        if (m_services.closeTopScreen) m_services.closeTopScreen();
        if (m_services.showScreen) m_services.showScreen(UI::ScreenType::HorseRaceEventScreen);
        return;
    }
}

} // namespace Torvane::GameEvents
