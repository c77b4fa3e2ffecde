/*
 * Puts OpenSSL's cipher, key derivation, digest and random calls behind functions that mostly
 * return failures as Result errors. Encryption and decryption share RunAes and differ only in a
 * flag and a length check; the UUID is built on RandomBytes and the hexadecimal digest on Md5. No
 * state is kept between calls apart from OpenSSL's own error queue, which OpenSslError empties.
 */
#include "platform/crypto/Crypto.h"

#include <fmt/format.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Torvane::Platform {
namespace {

Error OpenSslError(std::string_view what) {
    // Takes the oldest queued code, then clears the rest so that a later failure does not report a
    // leftover from this one.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    char text[256] = "unknown error";
    if (code != 0) ERR_error_string_n(code, text, sizeof text);
    return Error{fmt::format("{}: {}", what, text)};
}

Result<Bytes> RunAes(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                     std::span<const std::uint8_t> input) {
    // OpenSSL gets bare pointers and reads as many bytes as the cipher needs, so short spans must
    // be stopped here.
    if (key.size() != Crypto::AES_KEY_SIZE || iv.size() != Crypto::AES_BLOCK_SIZE) {
        return Error{fmt::format("AES-256-CBC needs a 32-byte key and a 16-byte IV, got {} and {}",
                                 key.size(), iv.size())};
    }
    // A wrong key usually shows up only as bad padding in the final step, just as damaged data
    // does, so one message covers both.
    const char* what = encrypt ? "encryption failed" : "decryption failed (wrong key or damaged data)";
    // The unique_ptr frees the context on the early error returns too.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                                      encrypt ? 1 : 0) != 1) {
        return OpenSslError(what);
    }
    // Padding adds 1 to 16 bytes when encrypting: 20 bytes become 32, and 16 also become 32. One
    // spare block covers both directions.
    Bytes output(input.size() + Crypto::AES_BLOCK_SIZE);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return OpenSslError(what);
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

} // namespace

Result<Bytes> Crypto::EncryptAes256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                       std::span<const std::uint8_t> plain) {
    return RunAes(true, key, iv, plain);
}

Result<Bytes> Crypto::DecryptAes256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                       std::span<const std::uint8_t> cipher) {
    // Padded output has at least one full block, so lengths such as 0 or 20 cannot be valid, while
    // 32 goes on to RunAes.
    if (cipher.empty() || cipher.size() % AES_BLOCK_SIZE != 0) {
        return Error{
            fmt::format("decryption failed: {} bytes is not a whole number of blocks", cipher.size())};
    }
    return RunAes(false, key, iv, cipher);
}

Result<Bytes> Crypto::Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                     std::span<const std::uint8_t> salt, int iterations, std::size_t length) {
    if (iterations < 1 || length == 0) return Error{"PBKDF2 needs at least one iteration and one byte"};
    Bytes key(length);
    // The result depends on password, salt, iterations and length together; to get the same key
    // again, all four must be repeated.
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                          salt.data(), static_cast<int>(salt.size()), iterations, EVP_sha1(),
                          static_cast<int>(length), key.data()) != 1) {
        return OpenSslError("PBKDF2 failed");
    }
    return key;
}

std::array<std::uint8_t, 16> Crypto::Md5(std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr);
    return digest;
}

std::string Crypto::Md5HexUpper(std::span<const std::uint8_t> data) {
    std::string hex;
    hex.reserve(32);
    // The width of 2 keeps leading zeros, so byte 0x0A becomes "0A" and the text stays at 32
    // characters.
    for (const std::uint8_t byte : Md5(data)) hex += fmt::format("{:02X}", byte);
    return hex;
}

Result<Bytes> Crypto::RandomBytes(std::size_t count) {
    Bytes bytes(count);
    // A zero count skips OpenSSL and returns an empty vector as success.
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        return OpenSslError("secure random source failed");
    }
    return bytes;
}

Result<std::string> Crypto::RandomUuid() {
    Result<Bytes> random = RandomBytes(16);
    if (!random) return random.GetError();
    Bytes& b = random.Value();
    // Bytes 6 and 8 carry the version and variant: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8
    // becomes 0xBF. The other 122 bits stay random.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-"
                       "{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                       b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                       b[14], b[15]);
}

} // namespace Torvane::Platform
