// Every expected value here comes from the openssl command-line tool, run by the test itself.
#include "platform/crypto/Crypto.h"
#include "fixtures/TempFolder.h"
#include "platform/crypto/Base64.h"
#include "platform/io/Files.h"

#include <cstdio>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

using namespace Torvane::Platform;
using Torvane::Testing::TempFolder;

namespace {

// Kept as hex because the tool takes them that way; FromHex makes the bytes for our side. 64
// digits are the 32-byte AES-256 key, and 32 digits the 16-byte block size that CBC needs for its
// IV.
const char* const KEY_HEX = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* const IV_HEX = "000102030405060708090a0b0c0d0e0f";

// Runs the command in a shell and returns its standard output. A non-zero exit status fails the
// test but still returns what was read, and a pipe that can't be opened gives empty text.
std::string RunTool(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    // Appending by count keeps zero bytes, which matter when the output is binary.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return output;
}

// Skips whatever is not a hex digit, because the tool prints derived keys with colons and a line
// break: "0A:1B" becomes the bytes 10 and 27. A single digit left over at the end is ignored.
Bytes FromHex(std::string hex) {
    hex.erase(std::remove_if(hex.begin(), hex.end(),
                             [](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); }),
              hex.end());
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Lengths around the 16-byte block: nothing, less than a block, exactly one block, which padding
// extends to two, and many blocks. The JSON text adds characters outside ASCII.
const std::vector<std::string> PLAIN_TEXTS = {"", "a", "sixteen bytes!!!",
                                              R"({"m_hints":3,"name":"Šachy ♛"})", std::string(1000, 'z')};

bool IsUuidV4(const std::string& id) {
    // Here x stands for a lowercase hex digit and V for one of 8, 9, a and b; the other characters
    // must match as they are. The length is checked first so that the index stays inside this
    // text.
    const char* const shape = "xxxxxxxx-xxxx-4xxx-Vxxx-xxxxxxxxxxxx";
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        const bool ok = shape[i] == 'x'   ? hex
                        : shape[i] == 'V' ? std::string_view("89ab").find(c) != std::string_view::npos
                                          : c == shape[i];
        if (!ok) return false;
    }
    return true;
}

} // namespace

TEST(Crypto, AesMatchesOpenSslBothWays) {
    TempFolder folder;
    const Bytes key = FromHex(KEY_HEX);
    const Bytes iv = FromHex(IV_HEX);
    for (const std::string& plain : PLAIN_TEXTS) {
        // Cut short so that the text of 1000 letters does not flood the failure output.
        SCOPED_TRACE(plain.substr(0, 20));
        ASSERT_TRUE(Files::WriteText(folder / "plain", plain));
        const std::string encrypt =
            fmt::format("openssl enc -aes-256-cbc -K {} -iv {} -in '{}' -out '{}'", KEY_HEX, IV_HEX,
                        (folder / "plain").string(), (folder / "cipher").string());
        RunTool(encrypt);
        const Bytes theirs = Files::ReadBytes(folder / "cipher").Value();

        const Result<Bytes> decrypted = Crypto::DecryptAes256Cbc(key, iv, theirs);
        ASSERT_TRUE(decrypted) << decrypted.Message();
        EXPECT_EQ(decrypted.Value(), ToBytes(plain));

        const Result<Bytes> ours = Crypto::EncryptAes256Cbc(key, iv, AsBytes(plain));
        ASSERT_TRUE(ours);
        // With a fixed key and IV the ciphertext is fully determined, padding included, so the
        // bytes can be compared directly.
        EXPECT_EQ(ours.Value(), theirs);
        ASSERT_TRUE(Files::WriteBytes(folder / "ours", ours.Value()));
        // The tool decrypts our output too, so both directions are checked against it and not just
        // against our own code.
        EXPECT_EQ(RunTool(fmt::format("openssl enc -d -aes-256-cbc -K {} -iv {} -in '{}'", KEY_HEX, IV_HEX,
                                      (folder / "ours").string())),
                  plain);
    }
}

TEST(Crypto, AesRejectsBadInput) {
    const Bytes key = FromHex(KEY_HEX);
    const Bytes iv = FromHex(IV_HEX);
    const Bytes cipher = Crypto::EncryptAes256Cbc(key, iv, AsBytes("some saved progress")).Value();
    Bytes otherKey = key;
    otherKey[0] ^= 1;
    // A wrong key decrypts to noise, and the padding check notices this only if the last bytes do
    // not happen to form valid padding, roughly a 1 in 256 chance. The inputs are fixed, so the
    // outcome is too, but another key or text may need a new check.
    EXPECT_FALSE(Crypto::DecryptAes256Cbc(otherKey, iv, cipher)) << "padding check catches a wrong key";
    // The ciphertext is 32 bytes long; 31 is not a whole number of blocks. Empty input fails as
    // well, since padding makes even an empty text one block long.
    EXPECT_FALSE(Crypto::DecryptAes256Cbc(key, iv, Bytes(cipher.begin(), cipher.end() - 1)));
    EXPECT_FALSE(Crypto::DecryptAes256Cbc(key, iv, Bytes{}));
    EXPECT_FALSE(Crypto::EncryptAes256Cbc(Bytes(16), iv, AsBytes("x")));
    EXPECT_FALSE(Crypto::EncryptAes256Cbc(key, Bytes(8), AsBytes("x")));
}

TEST(Crypto, Pbkdf2AndMd5MatchOpenSsl) {
    TempFolder folder;
    // 64 bytes is the block size of HMAC-SHA1, the longest password used without hashing it first.
    // The passwords stand between single quotes in a shell command below, so none may contain a
    // quote.
    for (const std::string& pass :
         {std::string("a"), std::string(64, 'P'), std::string("pass phrase with spaces")}) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(Files::WriteText(folder / "pass", pass));
        // With -r the digest comes first, followed by the file name, so the first 32 characters
        // are the hex digits.
        const std::string md5 =
            RunTool(fmt::format("openssl dgst -md5 -r '{}'", (folder / "pass").string())).substr(0, 32);
        std::string upper = md5;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        EXPECT_EQ(Crypto::Md5HexUpper(AsBytes(pass)), upper);

        // The MD5 digest of the password also serves as the salt: the tool gets it as hex, our
        // function as 16 bytes.
        const Bytes salt = FromHex(md5);
        const Bytes expected = FromHex(
            RunTool(fmt::format("openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt 'pass:{}' -kdfopt "
                                "hexsalt:{} -kdfopt iter:1000 PBKDF2",
                                pass, md5)));
        // Stops here if the tool gave no usable key, before the comparison below could mislead.
        ASSERT_EQ(expected.size(), 32u);
        const std::array<std::uint8_t, 16> digest = Crypto::Md5(AsBytes(pass));
        const Result<Bytes> key = Crypto::Pbkdf2HmacSha1(AsBytes(pass), digest, 1000, 32);
        ASSERT_TRUE(key);
        EXPECT_EQ(key.Value(), expected);
        EXPECT_EQ(Bytes(digest.begin(), digest.end()), salt);
    }
}

TEST(Crypto, Base64IsSingleLineAndMatchesOpenSsl) {
    TempFolder folder;
    Bytes binary(300);
    // Multiplying by 7, an odd number, runs through all 256 byte values in the first 256 entries.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);
    // Lengths 1, 2 and 3 cover the three endings: {0} gives "AA==", {0, 1} gives "AAE=" and {0, 1,
    // 2} gives "AAEC".
    std::vector<Bytes> inputs{binary, {}, {0}, {0, 1}, {0, 1, 2}};
    for (const std::string& plain : PLAIN_TEXTS) inputs.push_back(ToBytes(plain));
    for (const Bytes& input : inputs) {
        ASSERT_TRUE(Files::WriteBytes(folder / "in", input));
        const std::string theirs =
            RunTool(fmt::format("openssl base64 -A -in '{}'", (folder / "in").string()));
        const std::string ours = Base64::Encode(input);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours.find('\n'), std::string::npos);
        EXPECT_EQ(Base64::Decode(ours).Value(), input);
        // A line break at the end is accepted when decoding, though encoding does not write one.
        EXPECT_EQ(Base64::Decode(ours + "\r\n").Value(), input);
    }
}

TEST(Crypto, Base64RejectsMalformedText) {
    // In turn: a length that is no multiple of 4, data after padding, one symbol with too few bits
    // for a byte, a character outside the alphabet, padding alone, and padding in the middle.
    for (const char* text : {"abc", "ab=c", "a===", "ab$d", "====", "YQ==YQ=="}) {
        EXPECT_FALSE(Base64::Decode(text)) << text;
    }
}

TEST(Crypto, RandomSources) {
    const Bytes a = Crypto::RandomBytes(16).Value();
    const Bytes b = Crypto::RandomBytes(16).Value();
    EXPECT_EQ(a.size(), 16u);
    // Two equal results of 16 random bytes are too unlikely to make this test fail by chance.
    EXPECT_NE(a, b);
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string id = Crypto::RandomUuid().Value();
        EXPECT_TRUE(IsUuidV4(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}
