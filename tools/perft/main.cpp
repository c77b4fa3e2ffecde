// torvane-perft: the rules engine's self-test. Counts perft leaves for one position or runs the built-in
// suite.
#include "engine/NotationUtility.h"
#include "engine/PerftSuite.h"
#include "engine/PerftUtility.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using TorvaneEngine::NotationUtility;
using TorvaneEngine::Perft::PerftSuite;
using TorvaneEngine::Perft::PerftUtility;

// The whole suite to depth 5 takes about ten seconds in a release build; depth 6 takes a few minutes.
constexpr int DEFAULT_SUITE_DEPTH = 5;
// Kept apart from EXIT_USAGE so that a script can tell wrong counts from a wrong call.
constexpr int EXIT_MISMATCH = 1;
constexpr int EXIT_USAGE = 2;

// The depth range, the default depth and the number of positions are written out by hand here, so
// they must be changed along with PerftUtility::MAX_DEPTH, DEFAULT_SUITE_DEPTH and the suite.
constexpr const char* USAGE =
    "usage: torvane-perft --fen FEN --depth D [--divide]\n"
    "       torvane-perft --suite [--max-depth D]\n"
    "  --fen/--depth  count the leaves of FEN to depth D (0..127); --divide lists every root move\n"
    "  --suite        check the built-in 126-position suite up to --max-depth (default 5: about ten\n"
    "                 seconds in a release build; 6 checks every listed count in a few minutes);\n"
    "                 exits 1 on any mismatch\n";

// Returns the exit code so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "torvane-perft: %s\n", message.c_str());
    return EXIT_USAGE;
}

// Takes a whole decimal number or nothing. from_chars stops at the first character it can't use,
// so comparing end with the text's end refuses "5x"; a number too large for int sets error, and
// "-1" parses but fails the range check.
std::optional<int> ReadDepth(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > PerftUtility::MAX_DEPTH) return std::nullopt;
    return value;
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

void PrintSpeed(std::uint64_t nodes, double seconds) {
    std::printf("Time: %.3f s\n", seconds);
    // A run too short for the clock to measure prints 0 instead of dividing by zero.
    std::printf("Leaves per second: %.0f\n", seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0);
}

int RunOne(const TorvaneEngine::BoardPositionData& position, int depth, bool divide) {
    auto perft = std::make_unique<PerftUtility>();
    // The clock covers the count alone, not the setup before it or the printing after it.
    const auto start = std::chrono::steady_clock::now();
    const auto results = perft->Perft(position, depth, divide);
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    for (const auto& node : results.Results)
        std::printf("%s: %llu\n", node.MoveCoord.c_str(), static_cast<unsigned long long>(node.NodesCount));
    // The casts make the argument match %llu on platforms where the 64-bit count is unsigned long.
    std::printf("Nodes: %llu\n", static_cast<unsigned long long>(results.NodesSearched));
    PrintSpeed(results.NodesSearched, seconds);
    return 0;
}

// Uses one PerftUtility for the whole suite. Failures count checks, not positions: a position
// wrong at depths 3 and 4 adds two, while an unreadable FEN adds one and skips its depths.
int RunSuite(int maxDepth) {
    auto perft = std::make_unique<PerftUtility>();
    const auto& tests = PerftSuite::PerftTests();
    int failures = 0;
    std::uint64_t totalNodes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const auto& test = tests[i];
        std::string reason;
        const auto position = NotationUtility::TryParseFEN(test.fen, &reason);
        if (!position) {
            std::printf("FAIL %zu: invalid FEN %s (%s)\n", i + 1, test.fen.c_str(), reason.c_str());
            ++failures;
            continue;
        }
        for (const auto& [depth, expected] : test.expectedResults) {
            // Skips instead of stopping, so the listed depths need not be in ascending order.
            if (depth > maxDepth) continue;
            const std::uint64_t nodes = perft->Perft(*position, depth, false).NodesSearched;
            // Wrong counts are added too, so the total is the work done, which the speed is based
            // on.
            totalNodes += nodes;
            if (nodes != expected) {
                std::printf("FAIL %zu: %s depth %d: expected %llu, got %llu\n", i + 1, test.fen.c_str(),
                            depth, static_cast<unsigned long long>(expected),
                            static_cast<unsigned long long>(nodes));
                ++failures;
            }
        }
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    std::printf("Suite: %zu positions to depth %d, %d failure%s\n", tests.size(), maxDepth, failures,
                failures == 1 ? "" : "s");
    std::printf("Nodes: %llu\n", static_cast<unsigned long long>(totalNodes));
    PrintSpeed(totalNodes, seconds);
    return failures == 0 ? 0 : EXIT_MISMATCH;
}

} // namespace

// Reads all arguments first and checks their combination afterwards, so options may come in any
// order and a repeated one keeps its last value.
int main(int argc, char** argv) {
    std::optional<std::string> fen;
    std::optional<int> depth;
    std::optional<int> maxDepth;
    bool divide = false;
    bool suite = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that lacks its value matches no branch below and ends in the last one, which
        // is why that message says "incomplete".
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (arg == "--suite") {
            suite = true;
        } else if (arg == "--divide") {
            divide = true;
        } else if (arg == "--fen" && hasValue) {
            fen = argv[++i];
        } else if ((arg == "--depth" || arg == "--max-depth") && hasValue) {
            const std::optional<int> value = ReadDepth(argv[++i]);
            // i has already moved on to the value, so argv[i] is the text that was refused.
            if (!value) return Fail("malformed depth '" + std::string(argv[i]) + "' (expected 0..127)");
            (arg == "--depth" ? depth : maxDepth) = value;
        } else {
            std::fputs(USAGE, stderr);
            return Fail("unknown or incomplete argument '" + std::string(arg) + "'");
        }
    }

    if (suite) {
        // Options that the suite would ignore are refused, so a mixed-up call doesn't start a long
        // run.
        if (fen || depth || divide) return Fail("--suite takes only --max-depth");
        return RunSuite(maxDepth.value_or(DEFAULT_SUITE_DEPTH));
    }
    // Tests whether a depth was given, not its value, so --depth 0 is accepted.
    if (!fen || !depth || maxDepth) {
        std::fputs(USAGE, stderr);
        return Fail("give --fen FEN --depth D, or --suite");
    }
    std::string reason;
    const auto position = NotationUtility::TryParseFEN(*fen, &reason);
    // A bad FEN from the command line exits with 2, while one inside the suite counts as a failure
    // and leads to 1.
    if (!position) return Fail("malformed FEN '" + *fen + "': " + reason);
    return RunOne(*position, *depth, divide);
}
