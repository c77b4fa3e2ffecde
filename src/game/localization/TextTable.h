#pragma once

#include "platform/core/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace Torvane::Localization {

// One language's texts, from key to text.
using TextTable = std::map<std::string, std::string, std::less<>>;

// Parses one JSON object whose values are all texts; anything else (an HTML page, an array, a number among
// the values) is an error, so that a broken reply never replaces good texts.
Platform::Result<TextTable> ParseTextTable(std::string_view json);

} // namespace Torvane::Localization
