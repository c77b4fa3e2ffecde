#pragma once

#include "platform/core/Result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Localization {

// One language's texts, from key to text.
using TextTable = std::map<std::string, std::string, std::less<>>;

// Parses one JSON object whose values are all texts; anything else (an HTML page, an array, a number among
// the values) is an error, so that a broken reply never replaces good texts.
Platform::Result<TextTable> ParseTextTable(std::string_view json);

// A downloaded table as the game shows it: the built-in table, with each key's downloaded text where that
// text is not empty (a key the download lacks or leaves empty keeps its built-in text), and the downloaded
// keys the build does not know. None (the download is refused) when it brings a text for none of the known
// keys, as an empty object does; known are the keys of the built-in table and of the fallback (English)
// table, so that a download completing a partly translated language counts.
std::optional<TextTable> MergeDownloadedTable(const TextTable& builtIn, const TextTable& fallback,
                                              TextTable downloaded);

// The placeholders ("{value}", "{style_open}") and tags ("<br>", "<style=gold_text>") of a text, sorted.
// Every translation of a key must have the same as its English text, or it would lose a value or break a
// style.
std::vector<std::string_view> MarkupOf(std::string_view text);

// Erases every text whose placeholders or tags differ from the English text of its key, so that the English
// text shows in its place; a key English lacks is kept. Answers the keys it erased.
std::vector<std::string> DropMismatchedTexts(TextTable& table, const TextTable& english);

} // namespace Torvane::Localization
