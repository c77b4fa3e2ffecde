#pragma once

#include <filesystem>
#include <string>

namespace Torvane::Platform {

// A stable identifier of this device for this game: 32 lower-case hexadecimal digits derived from the
// machine id (hashed with the game's name, so the raw machine id never leaves the machine), else a UUID
// created once and kept in the data folder as "device_id".
class DeviceId {
public:
    static constexpr const char* FILE_NAME = "device_id";

    // Worked out once per runtime (every call without one). Main thread only.
    static std::string Get();

    // The rule behind Get(), over explicit places.
    static std::string Derive(const std::filesystem::path& machineIdFile,
                              const std::filesystem::path& dataFolder);
};

} // namespace Torvane::Platform
