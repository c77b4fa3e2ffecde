#pragma once

#include <string>
#include <string_view>

namespace Torvane::UI::Dialogs {

// The game's page in the store, where the update notice and a five-star rating send the player. Read from
// "settings/store.json".
struct StoreLinks {
    static constexpr std::string_view FILE = "settings/store.json";

    std::string storePageUrl;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("storePageUrl", self.storePageUrl);
    }

    // The settings file's record; the code defaults (an empty address) when it is missing.
    static StoreLinks Load();
    // Opens the store page in the browser; a warning when there is none or it cannot be opened.
    static bool OpenStorePage();
};

} // namespace Torvane::UI::Dialogs
