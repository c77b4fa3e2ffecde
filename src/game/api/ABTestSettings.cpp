/*
 * Decides which group a test record gives and translates groups and tests to and from their names.
 * GetTest follows the record's grouping mode, and its random mode hands the record's limit and
 * weights to GetRandomGroup. The two name tables serve logging and the exchange with the server:
 * the group name goes out in the report, and the reply is checked against the same tables.
 */
#include "game/api/ABTestSettings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/data/settings/SettingsAssets.h"

namespace Torvane::API {

namespace {

// Read in both directions, by GroupName and ParseGroup, so a group's name is the same in the
// report and in the reply. The size is explicit: adding a group means raising it too.
constexpr std::array<std::pair<ABGroup, std::string_view>, 10> GROUP_NAMES{{
    {ABGroup::NONE, "NONE"},
    {ABGroup::A, "A"},
    {ABGroup::B, "B"},
    {ABGroup::C, "C"},
    {ABGroup::D, "D"},
    {ABGroup::E, "E"},
    {ABGroup::F, "F"},
    {ABGroup::G, "G"},
    {ABGroup::H, "H"},
    {ABGroup::I, "I"},
}};

// Also the list of tests accepted from the server: IsKnownTest looks here, so a reply for an id
// without an entry is rejected.
constexpr std::array<std::pair<ABTestId, std::string_view>, 11> TEST_NAMES{{
    {ABTestId::Puzzles_DifficultyLevels, "Puzzles_DifficultyLevels"},
    {ABTestId::APPHARBR, "APPHARBR"},
    {ABTestId::DIFFICULTIES_AVAILABLE, "DIFFICULTIES_AVAILABLE"},
    {ABTestId::OPPONENT_PIECES_MOVES, "OPPONENT_PIECES_MOVES"},
    {ABTestId::UPDATE_HINT_ARROW, "UPDATE_HINT_ARROW"},
    {ABTestId::HIGHLIGHT_CAPTURABLE_PIECES, "HIGHLIGHT_CAPTURABLE_PIECES"},
    {ABTestId::BACKGROUND_MUSIC, "BACKGROUND_MUSIC"},
    {ABTestId::ELO_RATINGS, "ELO_RATINGS"},
    {ABTestId::DESELECT_SELECTED_PIECE, "DESELECT_SELECTED_PIECE"},
    {ABTestId::EXPLAIN_STALEMATES, "EXPLAIN_STALEMATES"},
    {ABTestId::EXPLODING_PIECES, "EXPLODING_PIECES"},
}};

} // namespace

// Not const, because the random mode sorts GroupWeights in place. Fixed modes ignore limit and
// weights, and a mode without a case gives NONE.
ABTest ABTestSettings::GetTest(Platform::Random& random) {
    ABGroup group = ABGroup::NONE;
    switch (GroupingMode) {
    case ABGroupingMode::Random:
        group = ABGroupUtility::GetRandomGroup(GroupLimit, GroupWeights, random);
        break;
    case ABGroupingMode::Override: group = OverrideGroup; break;
    case ABGroupingMode::A: group = ABGroup::A; break;
    case ABGroupingMode::B: group = ABGroup::B; break;
    case ABGroupingMode::C: group = ABGroup::C; break;
    case ABGroupingMode::D: group = ABGroup::D; break;
    default: group = ABGroup::NONE; break;
    }
    return ABTest{TargetTest, group};
}

bool ABTestSettings::IsPlatformSupported(BuildPlatform platform) const {
    switch (platform) {
    case BuildPlatform::Editor: return true;
    case BuildPlatform::Android: return include_Android;
    case BuildPlatform::IOS: return include_IOS;
    case BuildPlatform::Desktop: return include_Desktop;
    }
    return false;
}

// Returns a copy, so changing it leaves the settings alone. An id without a record gives a default
// record whose target is 0, not an error.
ABTestSettings ABTestSettingsConfig::GetSettings(ABTestId id) const {
    for (const ABTestSettings& record : m_ABSettings)
        if (record.TargetTest == id) return record;
    ABTestSettings zero;
    zero.TargetTest = static_cast<ABTestId>(0);
    return zero;
}

ABTestSettingsConfig ABTestSettingsConfig::Load() {
    ABTestSettingsConfig config;
    Data::SettingsAssets::Load(ASSET, config);
    return config;
}

bool ABGroupUtility::GroupInRange(ABGroup group, ABGroup limit) {
    return static_cast<int>(group) >= 0 && static_cast<int>(group) <= static_cast<int>(limit);
}

// Weights 3 for A and 1 for B, both in range, sort to B, A with a sum of 4. A value of 0.2 gives r
// = 0.8, below 1, so B; a value of 0.5 gives r = 2, which passes B, leaves 1, and 1 is below 3, so
// A.
ABGroup ABGroupUtility::GetRandomGroup(ABGroup limit, std::vector<ABGroupWeight>& weights,
                                       Platform::Random& random) {
    // A negative limit is raised to 0, so the uniform draw still has one group to give.
    const int highest = std::max(0, static_cast<int>(limit));
    const auto uniform = [&] { return static_cast<ABGroup>(random.Range(0, highest + 1)); };
    if (weights.empty()) return uniform();
    // Ascending order puts the heaviest group last, which the fallback after the walk relies on;
    // equal weights keep their order.
    std::stable_sort(weights.begin(), weights.end(),
                     [](const ABGroupWeight& a, const ABGroupWeight& b) { return a.weight < b.weight; });
    double sum = 0.0;
    for (const ABGroupWeight& w : weights)
        if (GroupInRange(w.targetGroup, limit)) sum += w.weight;
    double r = sum * static_cast<double>(random.Value());
    const ABGroupWeight* lastDrawable = nullptr;
    for (const ABGroupWeight& w : weights) {
        if (!GroupInRange(w.targetGroup, limit) || w.weight <= 0.0F) continue;
        lastDrawable = &w;
        if (r < w.weight) return w.targetGroup;
        r -= w.weight;
    }
    // The walk ran off the end (the draw hit the sum exactly, or nothing has weight): the heaviest group in
    // range, else the last in range, else a uniform draw; never a group beyond the limit.
    if (lastDrawable != nullptr) return lastDrawable->targetGroup;
    for (auto it = weights.rbegin(); it != weights.rend(); ++it)
        if (GroupInRange(it->targetGroup, limit)) return it->targetGroup;
    return uniform();
}

std::string_view ABGroupUtility::GroupName(ABGroup group) {
    for (const auto& [value, name] : GROUP_NAMES)
        if (value == group) return name;
    return "NONE";
}

// Exact and case-sensitive. "NONE" is a valid name and gives a group, while unknown text gives
// nullopt, so the caller can tell them apart.
std::optional<ABGroup> ABGroupUtility::ParseGroup(std::string_view name) {
    for (const auto& [value, text] : GROUP_NAMES)
        if (text == name) return value;
    return std::nullopt;
}

std::string_view ABGroupUtility::TestName(ABTestId id) {
    for (const auto& [value, name] : TEST_NAMES)
        if (value == id) return name;
    return "NONE";
}

// Compares as long long, before any cast to the enum, so a number too large for it cannot wrap
// round to a known test.
bool ABGroupUtility::IsKnownTest(long long number) {
    return std::any_of(TEST_NAMES.begin(), TEST_NAMES.end(),
                       [number](const auto& entry) { return static_cast<long long>(entry.first) == number; });
}

} // namespace Torvane::API
