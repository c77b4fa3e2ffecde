#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Localization::TextKeys {

// Keys that the game builds at run time from a number or a letter. Building them here keeps every such
// family in one place, where the text check can expand it.

// "difficulty_name_{n}_upper" for the computer levels 1 to 10 (puzzle difficulties borrow 2 to 4).
std::string DifficultyName(int levelNumber);
// "board_letter_{a..h}" and "board_number_{1..8}".
std::string BoardLetter(char letter);
std::string BoardNumber(char digit);
// "puzzle_overview_{n}" for mate in 1 to 5.
std::string PuzzleOverview(int mateIn);
// "event_position_{n}" for the race places.
std::string EventPosition(int place);
// "language_name_{code}".
std::string LanguageName(std::string_view code);

inline constexpr int LEVEL_COUNT = 10;
inline constexpr int MAX_MATE_IN = 5;
inline constexpr int MAX_RACE_PLACE = 10;

// Every key of the families above over their whole range.
std::vector<std::string> FamilyKeys();

} // namespace Torvane::Localization::TextKeys
