#pragma once

#include <string>
#include <string_view>

namespace Torvane::Platform {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

struct DecodedText {
    std::u32string codepoints;
    // False when some bytes were not UTF-8; each bad sequence became one U+FFFD.
    bool valid = true;
};

// Strict decoding: overlong forms, surrogates and values past U+10FFFF are invalid.
DecodedText DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view codepoints);

} // namespace Torvane::Platform
