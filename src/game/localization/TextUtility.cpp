/*
 * Turns hexadecimal code points into UTF-8 text and replaces substrings. Both functions build
 * their result in a separate string, so a refused code point yields no partial text.
 */
#include "game/localization/TextUtility.h"

#include "platform/core/Utf8.h"

namespace Torvane::Localization {

std::optional<std::string> CodePointText(std::string_view hex) {
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : hex) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // For "0915" the value runs 0, 9, 0x91, 0x915. Checking the limit after each digit also
        // keeps the next multiplication by 16 within 32 bits, even with eight digits.
        value = value * 16 + digit;
        if (value > 0x10FFFF) return std::nullopt;
    }
    // Surrogates are no characters of their own.
    if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
    std::string text;
    Platform::AppendUtf8(text, static_cast<char32_t>(value));
    return text;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::string::size_type position = text.find(from);
    if (position == std::string::npos) return;
    std::string result;
    result.reserve(text.size());
    std::string::size_type start = 0;
    // The search continues behind each match, so replacing "aa" by "b" in "aaa" gives "ba".
    while (position != std::string::npos) {
        result.append(text, start, position - start);
        result.append(to);
        start = position + from.size();
        position = text.find(from, start);
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

} // namespace Torvane::Localization
