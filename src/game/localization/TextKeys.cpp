/*
 * Builds text keys by putting a number, letter or language code into a fixed pattern. The builders
 * check no range, so a value outside a family gives a key that FamilyKeys does not list.
 * FamilyKeys goes through the same builders, which keeps its list in step with a changed pattern.
 */
#include "game/localization/TextKeys.h"

#include "game/localization/ApplicationLanguage.h"

#include <fmt/format.h>

namespace Torvane::Localization::TextKeys {

std::string DifficultyName(int levelNumber) {
    return fmt::format("difficulty_name_{}_upper", levelNumber);
}

std::string BoardLetter(char letter) {
    return fmt::format("board_letter_{}", letter);
}

std::string BoardNumber(char digit) {
    return fmt::format("board_number_{}", digit);
}

std::string PuzzleOverview(int mateIn) {
    return fmt::format("puzzle_overview_{}", mateIn);
}

std::string EventPosition(int place) {
    return fmt::format("event_position_{}", place);
}

std::string LanguageName(std::string_view code) {
    return fmt::format("language_name_{}", code);
}

// The fixed ranges give 10 + 8 + 8 + 5 + 10 = 41 keys, and each supported language adds one.
std::vector<std::string> FamilyKeys() {
    std::vector<std::string> keys;
    for (int level = 1; level <= LEVEL_COUNT; ++level) keys.push_back(DifficultyName(level));
    for (char letter = 'a'; letter <= 'h'; ++letter) keys.push_back(BoardLetter(letter));
    for (char digit = '1'; digit <= '8'; ++digit) keys.push_back(BoardNumber(digit));
    for (int mate = 1; mate <= MAX_MATE_IN; ++mate) keys.push_back(PuzzleOverview(mate));
    for (int place = 1; place <= MAX_RACE_PLACE; ++place) keys.push_back(EventPosition(place));
    for (const auto& language : SupportedLanguages()) keys.push_back(LanguageName(language.code));
    return keys;
}

} // namespace Torvane::Localization::TextKeys
