#pragma once

#include "platform/core/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

using Bytes = std::vector<std::uint8_t>;

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The few primitives the save files and the server calls need, all from OpenSSL.
class Crypto {
public:
    static constexpr std::size_t AES_KEY_SIZE = 32;
    static constexpr std::size_t AES_BLOCK_SIZE = 16;

    // AES-256-CBC with PKCS7 padding. A wrong key, IV size or padding is an error value.
    static Result<Bytes> EncryptAes256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> plain);
    static Result<Bytes> DecryptAes256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                          std::span<const std::uint8_t> cipher);

    static Result<Bytes> Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                        std::span<const std::uint8_t> salt, int iterations,
                                        std::size_t length);

    static std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data);
    // Two upper-case hexadecimal digits per byte of the digest.
    static std::string Md5HexUpper(std::span<const std::uint8_t> data);

    // Bytes from the operating system's secure source.
    static Result<Bytes> RandomBytes(std::size_t count);
    // A random (version 4) UUID as 36 lower-case characters, 8-4-4-4-12.
    static Result<std::string> RandomUuid();
};

} // namespace Torvane::Platform
