#pragma once

#include "platform/core/Result.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Torvane::Localization {

// One language's texts, from key to text.
using TextTable = std::map<std::string, std::string, std::less<>>;

// Parses one JSON object whose values are all texts; anything else (an HTML page, an array, a number among
// the values) is an error, so that a broken reply never replaces good texts.
Platform::Result<TextTable> ParseTextTable(std::string_view json);

// A downloaded table as the game shows it: the built-in table, with each key's downloaded text where that
// text is not empty (a key the download lacks or leaves empty keeps its built-in text), and the downloaded
// keys the build does not know. None (the download is refused) when it brings a text for none of the known
// keys, as an empty object does; known are the keys of the built-in table, or of the fallback table when the
// build has no texts of the language.
std::optional<TextTable> MergeDownloadedTable(const TextTable& builtIn, const TextTable& fallback,
                                              TextTable downloaded);

} // namespace Torvane::Localization
