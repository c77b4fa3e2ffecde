#pragma once

#include <string>

namespace Torvane::Data {

// How save files are sealed and named: the pass phrase (the same for every save and load on a device) and
// the race container's file name. Read from "settings/save_settings.json". The pass phrase only obfuscates
// local files; it is not a secret.
struct SaveSettings {
    std::string passPhrase;
    std::string horseRaceFileName = "event_HorseRace";

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("passPhrase", self.passPhrase);
        visit("horseRaceFileName", self.horseRaceFileName);
    }
};

} // namespace Torvane::Data
