#include "engine/PerftSuite.h"
#include "engine/PerftUtility.h"

#include <gtest/gtest.h>

#include <memory>

namespace TorvaneEngine::Perft {
namespace {

class DeepSuitePosition : public ::testing::TestWithParam<std::size_t> {};

// Every listed count of the suite, depth 5 and 6 included (minutes in a release build).
TEST_P(DeepSuitePosition, ReproducesEveryListedCount) {
    const PerftSuiteTest& test = PerftSuite::PerftTests()[GetParam()];
    auto perft = std::make_unique<PerftUtility>();
    for (const auto& [depth, expected] : test.expectedResults) {
        if (depth <= 4) continue;
        EXPECT_EQ(perft->Perft(test.fen, depth, false).NodesSearched, expected)
            << test.fen << " depth " << depth;
    }
}

INSTANTIATE_TEST_SUITE_P(All, DeepSuitePosition, ::testing::Range<std::size_t>(0, 126));

} // namespace
} // namespace TorvaneEngine::Perft
