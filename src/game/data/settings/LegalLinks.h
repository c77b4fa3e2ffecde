#pragma once

#include <string>

namespace Torvane::Data {

// The addresses of the terms of service and the privacy policy. Read from "settings/legal_links.json".
struct LegalLinks {
    std::string termsOfService;
    std::string privacyPolicy;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("termsOfService", self.termsOfService);
        visit("privacyPolicy", self.privacyPolicy);
    }
};

} // namespace Torvane::Data
