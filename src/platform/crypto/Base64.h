#pragma once

#include "platform/crypto/Crypto.h"

namespace Torvane::Platform {

// Standard Base64 (RFC 4648 alphabet, with padding) on one line, as the save files store it.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // White space is skipped (a file may end in a line break); any other stray character, or bad padding,
    // is an error value.
    static Result<Bytes> Decode(std::string_view text);
};

} // namespace Torvane::Platform
