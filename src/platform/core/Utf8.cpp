/*
 * Converts between UTF-8 bytes and code points. Decoding reads a lead byte, gathers its
 * continuation bytes and checks the result, putting U+FFFD in place of what fails; encoding
 * applies the same range limits through AppendUtf8, so neither direction emits a surrogate or a
 * value past U+10FFFF.
 */
#include "platform/core/Utf8.h"

#include <cstdint>

namespace Torvane::Platform {

DecodedText DecodeUtf8(std::string_view text) {
    DecodedText out;
    // Enough for the worst case, since each pass consumes at least one byte and adds one code
    // point.
    out.codepoints.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.codepoints.push_back(lead);
            ++i;
            continue;
        }
        // The lead byte gives the length and the top bits; minimum is the smallest value that
        // needs that length. E2 82 AC starts with cp 0x02 and ends as 0x20AC, above 0x800.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        }
        // A stray continuation byte matches no pattern and leaves length at 0. The size check
        // comes before the loop so a cut-off sequence is not read past the end.
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        ok = ok && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.codepoints.push_back(cp);
            i += static_cast<std::size_t>(length);
        } else {
            out.codepoints.push_back(REPLACEMENT_CHARACTER);
            out.valid = false;
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still found. C0 80 therefore gives two replacements.
            ++i;
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // Two bytes carry 5 + 6 bits, hence the limit of 0x7FF; three carry 16 and four carry 21.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codepoints) {
    std::string out;
    out.reserve(codepoints.size());
    for (char32_t cp : codepoints) AppendUtf8(out, cp);
    return out;
}

} // namespace Torvane::Platform
