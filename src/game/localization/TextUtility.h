#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Torvane::Localization {

// The one-character text of a hexadecimal code point such as "0915"; none when it is empty or not one.
std::optional<std::string> CodePointText(std::string_view hex);

// Replaces every occurrence of from, left to right without rescanning replaced text. An empty from is
// left alone: there is nothing to find.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

} // namespace Torvane::Localization
