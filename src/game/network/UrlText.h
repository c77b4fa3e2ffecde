#pragma once

#include <string>
#include <string_view>

namespace Torvane::Network {

// Values that go into an address are percent-encoded, so that no value can change the address it joins
// (a "&", "#", "/" or space in it stays data).
class UrlText {
public:
    // RFC 3986: letters, digits and "-._~" stay, every other byte becomes %XX (upper-case hex).
    static std::string PercentEncode(std::string_view value);
    // The address with the encoded value appended directly, as the data-access and account-deletion pages
    // take the data-protection code.
    static std::string AppendValue(std::string_view address, std::string_view value);
};

} // namespace Torvane::Network
