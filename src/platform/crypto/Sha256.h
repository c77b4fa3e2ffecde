#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Torvane::Platform {

// SHA-256 from OpenSSL, for codes that must not be reversible (the data-protection code).
class Sha256 {
public:
    static constexpr std::size_t DIGEST_SIZE = 32;

    static std::array<std::uint8_t, DIGEST_SIZE> Digest(std::span<const std::uint8_t> data);
};

} // namespace Torvane::Platform
