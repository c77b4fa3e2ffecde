#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TorvaneEngine::Perft {

struct PerftSuiteTest {
    std::string fen;
    // (depth, leaf count) pairs in the order listed.
    std::vector<std::pair<int, std::uint64_t>> expectedResults;
};

// The built-in suite of positions with known perft counts.
struct PerftSuite {
    // Lines of "FEN ;D1 n ;D2 n ...", separated by CR LF.
    static const std::string_view EPD_SUITE_DATA;

    // Parsed once, on first call.
    static const std::vector<PerftSuiteTest>& PerftTests();
    static std::vector<PerftSuiteTest> Parse(std::string_view text);
    static void Init() { PerftTests(); }
};

} // namespace TorvaneEngine::Perft
