#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace Torvane::Data::Security {

using Bytes = std::vector<std::uint8_t>;

// The save-file seal: Base64 of IV (16 bytes) + AES-256-CBC/PKCS7 ciphertext, with the key derived by
// PBKDF2-HMAC-SHA1 (1000 iterations, 32 bytes) from the pass phrase and salted with the pass phrase's MD5.
// This obfuscates local files; the pass phrase ships with the game and is no secret.
//
// Threads: main thread only. The configured phrases and the derived keys belong to the current runtime
// (a fresh runtime starts unconfigured); without a runtime the forms that take a password still work and
// derive their key each time.
class EncryptionUtility {
public:
    static constexpr int KEY_ITERATIONS = 1000;
    static constexpr std::size_t KEY_SIZE = 32;
    static constexpr std::size_t IV_SIZE = 16;

    // The configured pass phrase (from the settings) and the device's identifier, tried second.
    static void Configure(std::string passPhrase, std::string deviceId);
    static std::string PassPhrase();
    static std::string DeviceId();
    // Whether a pass phrase is configured: without one nothing may be sealed.
    static bool HasPassPhrase();

    // Empty text stays empty; without a configured pass phrase any other text is an error.
    static Platform::Result<std::string> EncryptString(std::string_view plainText);
    static Platform::Result<std::string> EncryptString(std::string_view plainText, std::string_view password);
    // With the configured pass phrase, then with the device id. A plain text that `isReadable` rejects (a
    // wrong key can pass the padding check and yield garbage) counts as a failure of that try.
    static Platform::Result<std::string>
    DecryptString(std::string_view encryptedText,
                  const std::function<bool(std::string_view)>& isReadable = {});
    static Platform::Result<std::string> DecryptString(std::string_view encryptedText,
                                                       std::string_view password);

    // IV followed by ciphertext; empty input gives empty output.
    static Platform::Result<Bytes> EncryptByteArray(std::span<const std::uint8_t> data,
                                                    std::string_view password);
    static Platform::Result<Bytes> EncryptByteArray(std::span<const std::uint8_t> data,
                                                    std::string_view password,
                                                    std::span<const std::uint8_t> iv);
    static Platform::Result<Bytes> DecryptByteArray(std::span<const std::uint8_t> data,
                                                    std::string_view password);

    static Platform::Result<Bytes> GenerateIV();
    static Bytes GetIV(std::span<const std::uint8_t> data);
    static std::array<std::uint8_t, 16> HashPassword(std::string_view password);
    static std::string CreateMD5(std::string_view input);
    static Bytes StringToByeArray(std::string_view text);
    static std::string ByteArrayToString(std::span<const std::uint8_t> bytes);

    // The derived key, computed once per pass phrase and then kept.
    static Platform::Result<Bytes> DeriveKey(std::string_view password);
};

} // namespace Torvane::Data::Security
