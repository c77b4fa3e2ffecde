/*
 * Turns the text of the suite into test records. Parse cuts the text into lines and each line at
 * its semicolons; the first part is the position, and ReadField reads the later ones as a depth
 * and a leaf count. PerftTests keeps the parsed built-in text for the rest of the run.
 */
#include "engine/PerftSuite.h"

#include <algorithm>
#include <charconv>

namespace TorvaneEngine::Perft {
namespace {

// Empty parts are dropped, so a run of separators acts as one. The parts are views into the text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator the end becomes the text's size, and the start then moves
        // past it and ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

template <typename T>
bool ReadNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "20x" fails, as does a value too large for T.
    return error == std::errc{} && end == text.data() + text.size();
}

// "D4 197281" (line breaks and blanks around it allowed) into a pair; false for anything else.
bool ReadField(std::string_view field, std::pair<int, std::uint64_t>& result) {
    std::string cleaned;
    for (const char c : field) {
        // "D4 197281\r" becomes "4 197281 ", which splits into "4" and "197281".
        if (c == 'D') continue;
        cleaned += (c == '\r' || c == '\t' || c == '\n') ? ' ' : c;
    }
    const std::vector<std::string_view> numbers = Split(cleaned, ' ');
    return numbers.size() >= 2 && ReadNumber(numbers[0], result.first) &&
           ReadNumber(numbers[1], result.second);
}

} // namespace

std::vector<PerftSuiteTest> PerftSuite::Parse(std::string_view text) {
    std::vector<PerftSuiteTest> tests;
    for (const std::string_view line : Split(text, '\n')) {
        if (line.find(';') == std::string_view::npos) continue;
        const std::vector<std::string_view> parts = Split(line, ';');
        PerftSuiteTest test;
        test.fen = std::string(parts.front());
        for (std::size_t i = 1; i < parts.size(); ++i) {
            std::pair<int, std::uint64_t> expected;
            // A field that can't be read is left out; the test keeps its other results.
            if (ReadField(parts[i], expected)) test.expectedResults.push_back(expected);
        }
        tests.push_back(std::move(test));
    }
    return tests;
}

const std::vector<PerftSuiteTest>& PerftSuite::PerftTests() {
    static const std::vector<PerftSuiteTest> tests = Parse(EPD_SUITE_DATA);
    return tests;
}

} // namespace TorvaneEngine::Perft
