#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/ABTest.h"
#include "platform/core/Random.h"

namespace Torvane::API {

using Data::ABGroup;
using Data::ABTest;
using Data::ABTestId;

enum class ABGroupingMode : std::int32_t {
    Random = 0,
    Override = 1,
    A = 2,
    B = 3,
    C = 4,
    D = 5,
    E = 6,
    F = 7,
    G = 8,
    H = 9,
    I = 10
};

// The builds a test can apply to; this program is the desktop build.
enum class BuildPlatform : std::int32_t { Editor = 0, Android = 1, IOS = 2, Desktop = 3 };
constexpr BuildPlatform CURRENT_BUILD_PLATFORM = BuildPlatform::Desktop;

struct ABGroupWeight {
    float weight = 0.0F;
    ABGroup targetGroup = ABGroup::A;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("weight", self.weight);
        visit("targetGroup", self.targetGroup);
    }
};

// One test of the settings asset.
struct ABTestSettings {
    bool include_Android = false;
    bool include_IOS = false;
    bool include_Desktop = false;
    ABTestId TargetTest = ABTestId::NONE;
    bool IsFinished = false;
    bool newUsersOnly = false;
    ABGroupingMode GroupingMode = ABGroupingMode::Random;
    // Highest group of the random draw.
    ABGroup GroupLimit = ABGroup::A;
    ABGroup OverrideGroup = ABGroup::A;
    std::vector<ABGroupWeight> GroupWeights;
    // Why the test is set up as it is (the asset's own comment).
    std::string note;

    // A new, unsent test with the group of the grouping mode (E to I give NONE).
    ABTest GetTest(Platform::Random& random);
    bool IsPlatformSupported(BuildPlatform platform = CURRENT_BUILD_PLATFORM) const;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("include_Android", self.include_Android);
        visit("include_IOS", self.include_IOS);
        visit("include_Desktop", self.include_Desktop);
        visit("TargetTest", self.TargetTest);
        visit("IsFinished", self.IsFinished);
        visit("newUsersOnly", self.newUsersOnly);
        visit("GroupingMode", self.GroupingMode);
        visit("GroupLimit", self.GroupLimit);
        visit("OverrideGroup", self.OverrideGroup);
        visit("GroupWeights", self.GroupWeights);
        visit("note", self.note);
    }
};

// The settings asset of every test, read from "settings/ab_tests.json".
struct ABTestSettingsConfig {
    static constexpr std::string_view ASSET = "settings/ab_tests.json";

    std::vector<ABTestSettings> m_ABSettings;

    const std::vector<ABTestSettings>& GetABTestSettings() const { return m_ABSettings; }
    // The first record of the test, or an all-zero record.
    ABTestSettings GetSettings(ABTestId id) const;
    static ABTestSettingsConfig Load();

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_ABSettings", self.m_ABSettings);
    }
};

class ABGroupUtility {
public:
    // A group in [A, limit]: uniform without weights, else drawn by weight (the array is sorted by weight
    // in place). Weights of groups outside the range, or of 0 and less, are never drawn.
    static ABGroup GetRandomGroup(ABGroup limit, std::vector<ABGroupWeight>& weights,
                                  Platform::Random& random);
    static bool GroupInRange(ABGroup group, ABGroup limit);

    // "A" to "I", or "NONE".
    static std::string_view GroupName(ABGroup group);
    static std::optional<ABGroup> ParseGroup(std::string_view name);
    static std::string_view TestName(ABTestId id);
    static bool IsKnownTest(long long number);
};

} // namespace Torvane::API
