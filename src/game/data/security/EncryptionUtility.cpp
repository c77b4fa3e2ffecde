/*
 * Seals text and bytes under a password and opens them again. Encrypting runs from text to bytes,
 * derives a key, encrypts, puts the IV in front and encodes as Base64; decrypting takes the same
 * steps backwards. The phrases set by Configure and the derived keys sit in one state object per
 * runtime. Failures travel as Result errors from the crypto calls up to the caller, and the
 * decryption without an explicit password turns to the device identifier when the pass phrase
 * fails.
 */
#include "game/data/security/EncryptionUtility.h"

#include <map>

#include <fmt/format.h>

#include "game/core/RuntimeState.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"

namespace Torvane::Data::Security {

using Platform::AsBytes;
using Platform::Error;
using Platform::Result;

namespace {

// The seal of one runtime: the configured phrases and the keys derived so far.
struct SealState {
    std::string passPhrase;
    std::string deviceId;
    // Keyed by the password itself, so entries stay right when Configure changes the phrases. The
    // transparent comparator lets DeriveKey search with a string_view without building a string.
    std::map<std::string, Bytes, std::less<>> keys;
};

// For the readers: they treat a null result as "not configured" and return an empty string.
SealState* FindSeal() {
    return Utility::FindCurrentState<SealState>();
}

// For DeriveKey, which needs somewhere to keep keys. Without a runtime it gives null, and
// derivation goes on uncached.
SealState* CurrentSeal() {
    return Platform::Runtime::TryCurrent() ? &Utility::CurrentState<SealState>() : nullptr;
}

} // namespace

void EncryptionUtility::Configure(std::string passPhrase, std::string deviceId) {
    SealState& s = Utility::CurrentState<SealState>();
    s.passPhrase = std::move(passPhrase);
    s.deviceId = std::move(deviceId);
}

std::string EncryptionUtility::PassPhrase() {
    const SealState* s = FindSeal();
    return s ? s->passPhrase : std::string();
}

std::string EncryptionUtility::DeviceId() {
    const SealState* s = FindSeal();
    return s ? s->deviceId : std::string();
}

bool EncryptionUtility::HasPassPhrase() {
    return !PassPhrase().empty();
}

Result<Bytes> EncryptionUtility::DeriveKey(std::string_view password) {
    SealState* s = CurrentSeal();
    if (s)
        if (const auto it = s->keys.find(password); it != s->keys.end()) return it->second;
    // The salt depends only on the password, so the same password gives the same key in every run.
    // That is why the sealed data need not carry a salt, and why changing the salt, iterations or
    // key size would make existing files unreadable.
    const auto salt = HashPassword(password);
    Result<Bytes> key = Platform::Crypto::Pbkdf2HmacSha1(AsBytes(password), salt, KEY_ITERATIONS, KEY_SIZE);
    // Only a successful key is kept; after a failure the next call derives again.
    if (key && s) s->keys.emplace(std::string(password), key.Value());
    return key;
}

Result<Bytes> EncryptionUtility::GenerateIV() {
    return Platform::Crypto::RandomBytes(IV_SIZE);
}

// Takes the leading bytes, at most IV_SIZE: 48 bytes of input give the first 16, 5 bytes give all
// 5, and empty input gives an empty result.
Bytes EncryptionUtility::GetIV(std::span<const std::uint8_t> data) {
    return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(IV_SIZE, data.size())));
}

std::array<std::uint8_t, 16> EncryptionUtility::HashPassword(std::string_view password) {
    return Platform::Crypto::Md5(AsBytes(password));
}

std::string EncryptionUtility::CreateMD5(std::string_view input) {
    return Platform::Crypto::Md5HexUpper(AsBytes(input));
}

Bytes EncryptionUtility::StringToByeArray(std::string_view text) {
    const auto bytes = AsBytes(text);
    return Bytes(bytes.begin(), bytes.end());
}

std::string EncryptionUtility::ByteArrayToString(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Result<Bytes> EncryptionUtility::EncryptByteArray(std::span<const std::uint8_t> data,
                                                  std::string_view password) {
    // Checked before the IV is drawn, so empty input needs neither random bytes nor a key.
    if (data.empty()) return Bytes{};
    Result<Bytes> iv = GenerateIV();
    if (!iv) return iv;
    return EncryptByteArray(data, password, iv.Value());
}

Result<Bytes> EncryptionUtility::EncryptByteArray(std::span<const std::uint8_t> data,
                                                  std::string_view password,
                                                  std::span<const std::uint8_t> iv) {
    if (data.empty()) return Bytes{};
    Result<Bytes> key = DeriveKey(password);
    if (!key) return key;
    Result<Bytes> cipher = Platform::Crypto::EncryptAes256Cbc(key.Value(), iv, data);
    if (!cipher) return cipher;
    // The IV goes in front unencrypted because decryption needs it first. For 20 bytes of data,
    // the padded ciphertext is 32 bytes and the result 48.
    Bytes out(iv.begin(), iv.end());
    out.insert(out.end(), cipher.Value().begin(), cipher.Value().end());
    return out;
}

Result<Bytes> EncryptionUtility::DecryptByteArray(std::span<const std::uint8_t> data,
                                                  std::string_view password) {
    if (data.empty()) return Bytes{};
    // Exactly 16 bytes is refused as well: that would be an IV with no ciphertext, while even the
    // shortest sealed data has one padded block after it.
    if (data.size() <= IV_SIZE) return Error{"encrypted data shorter than its IV"};
    Result<Bytes> key = DeriveKey(password);
    if (!key) return key;
    return Platform::Crypto::DecryptAes256Cbc(key.Value(), data.first(IV_SIZE), data.subspan(IV_SIZE));
}

Result<std::string> EncryptionUtility::EncryptString(std::string_view plainText) {
    const std::string passPhrase = PassPhrase();
    // Sealing with no phrase would write files no later configured build could read.
    if (!plainText.empty() && passPhrase.empty()) return Error{"no save-file pass phrase is configured"};
    return EncryptString(plainText, passPhrase);
}

Result<std::string> EncryptionUtility::EncryptString(std::string_view plainText, std::string_view password) {
    if (plainText.empty()) return std::string{};
    Result<Bytes> sealed = EncryptByteArray(AsBytes(plainText), password);
    // The error is passed on by itself because the two Result types hold different values.
    if (!sealed) return sealed.GetError();
    return Platform::Base64::Encode(sealed.Value());
}

Result<std::string> EncryptionUtility::DecryptString(std::string_view encryptedText,
                                                     std::string_view password) {
    Result<Bytes> raw = Platform::Base64::Decode(encryptedText);
    if (!raw) return raw.GetError();
    Result<Bytes> plain = DecryptByteArray(raw.Value(), password);
    if (!plain) return plain.GetError();
    // Trailing zero characters are dropped after decryption, so a text that really ended in them
    // does not come back identical.
    std::string text = ByteArrayToString(plain.Value());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

Result<std::string>
EncryptionUtility::DecryptString(std::string_view encryptedText,
                                 const std::function<bool(std::string_view)>& isReadable) {
    // One try with one password. An empty isReadable accepts whatever decrypts without an error.
    auto attempt = [&](std::string_view password) -> Result<std::string> {
        Result<std::string> text = DecryptString(encryptedText, password);
        if (text && isReadable && !isReadable(text.Value())) return Error{"decrypted text is not readable"};
        return text;
    };
    const std::string passPhrase = PassPhrase();
    const std::string deviceId = DeviceId();
    // The pass phrase goes first because EncryptString seals with it by default; the device
    // identifier is tried only after that fails, including when isReadable rejects the text.
    Result<std::string> first = attempt(passPhrase);
    if (first) return first;
    Platform::Log::Warning(
        fmt::format("[EncryptionUtility] {}; trying the device identifier", first.Message()));
    Result<std::string> second = attempt(deviceId);
    if (second) return second;
    // Both messages are kept, since either password may be the one that was expected to work.
    return Error{fmt::format("{} (device identifier: {})", first.Message(), second.Message())};
}

} // namespace Torvane::Data::Security
