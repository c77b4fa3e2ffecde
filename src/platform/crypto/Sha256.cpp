/*
 * Hashes a byte span in one OpenSSL call and returns the 32-byte digest by value, keeping no state
 * between calls.
 */
#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

namespace Torvane::Platform {

std::array<std::uint8_t, Sha256::DIGEST_SIZE> Sha256::Digest(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, DIGEST_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

} // namespace Torvane::Platform
