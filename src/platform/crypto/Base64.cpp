/*
 * Wraps OpenSSL's block coder for Base64 text. Decode strips white space and checks length and
 * alphabet itself before handing over, then trims the bytes that padding stands for.
 */
#include "platform/crypto/Base64.h"

#include <cctype>
#include <openssl/evp.h>

namespace Torvane::Platform {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    // Each started group of three bytes takes four characters: 1 byte gives 4, 4 bytes give 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return text;
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

Result<Bytes> Base64::Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    if (compact.size() % 4 != 0) return Error{"Base64 text has a length that is not a multiple of four"};
    const std::size_t padding = compact.ends_with("==") ? 2 : compact.ends_with('=') ? 1 : 0;
    // Only the one or two final '=' are exempt, so "====" fails here on its first character. The
    // length check above means the subtraction cannot go below zero.
    for (std::size_t i = 0; i < compact.size() - padding; ++i) {
        if (!IsAlphabet(compact[i])) return Error{"Base64 text holds a character outside its alphabet"};
    }
    Bytes bytes(compact.size() / 4 * 3);
    if (compact.empty()) return bytes;
    // EVP_DecodeBlock keeps the padding's zero bytes; they are cut off below.
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (written < 0) return Error{"Base64 text is malformed"};
    // "TQ==" decodes to 3 bytes with padding 2, which leaves 1.
    bytes.resize(static_cast<std::size_t>(written) - padding);
    return bytes;
}

} // namespace Torvane::Platform
