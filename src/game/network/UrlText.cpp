/*
 * Encodes text byte by byte for use inside an address, so a multi-byte UTF-8 character becomes
 * several %XX groups.
 */
#include "game/network/UrlText.h"

namespace Torvane::Network {

std::string UrlText::PercentEncode(std::string_view value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed; a byte above 0x7F would then give a negative HEX index. A
        // space, 0x20, takes HEX[2] and HEX[0]: "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += HEX[byte >> 4];
            encoded += HEX[byte & 0x0F];
        }
    }
    return encoded;
}

std::string UrlText::AppendValue(std::string_view address, std::string_view value) {
    return std::string(address) + PercentEncode(value);
}

} // namespace Torvane::Network
