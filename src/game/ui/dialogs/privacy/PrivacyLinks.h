#pragma once

#include <string>
#include <string_view>

namespace Torvane::UI::Dialogs {

// The pages a registered player reaches from the privacy options: the request for the data held about
// them and the deletion of the account. Read from "settings/privacy_links.json"; the player's
// data-protection code is appended to each address, percent-encoded.
struct PrivacyLinks {
    static constexpr std::string_view FILE = "settings/privacy_links.json";

    std::string dataAccessRequest;
    std::string accountDeletion;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("dataAccessRequest", self.dataAccessRequest);
        visit("accountDeletion", self.accountDeletion);
    }

    // The settings file's record; the code defaults (empty addresses) when it is missing.
    static PrivacyLinks Load();
    // `address` followed by the percent-encoded `code`; empty without an address or a code.
    static std::string WithCode(std::string_view address, std::string_view code);
};

} // namespace Torvane::UI::Dialogs
