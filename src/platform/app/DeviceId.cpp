/*
 * Takes the device identifier from the first source that yields one: a hash of the machine id, an
 * id stored earlier in the data folder, or a fresh random one that is then stored. Get picks the
 * machine id file and keeps the result in the current runtime's state, while Derive does the work
 * over the given paths and caches nothing.
 */
#include "platform/app/DeviceId.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace Torvane::Platform {
namespace {

struct Cache {
    std::optional<std::string> id;
};

// The first line with surrounding white space removed; empty when the file is missing or blank.
std::string FirstLine(const std::filesystem::path& file) {
    Result<std::string> text = Files::ReadText(file);
    if (!text) return {};
    const std::string& value = text.Value();
    const auto end = value.find_first_of("\r\n");
    std::string line = value.substr(0, end);
    const auto first = line.find_first_not_of(" \t");
    const auto last = line.find_last_not_of(" \t");
    return first == std::string::npos ? std::string{} : line.substr(first, last - first + 1);
}

} // namespace

std::string DeviceId::Derive(const std::filesystem::path& machineIdFile,
                             const std::filesystem::path& dataFolder) {
    const std::string machineId = FirstLine(machineIdFile);
    if (!machineId.empty()) {
        std::string hex;
        // The prefix is part of the hashed text, so changing it would change the id of a device
        // that has a machine id. The 16 digest bytes become 32 digits.
        for (const std::uint8_t byte : Crypto::Md5(AsBytes("torvane-device:" + machineId))) {
            hex += fmt::format("{:02x}", byte);
        }
        return hex;
    }
    const std::filesystem::path stored = dataFolder / FILE_NAME;
    // A stored line longer than 64 characters is not accepted as an id; a new one is then made and
    // written to the same file.
    if (std::string existing = FirstLine(stored); !existing.empty() && existing.size() <= 64) return existing;

    Result<std::string> uuid = Crypto::RandomUuid();
    std::string id = uuid ? uuid.Value() : std::string(32, '0');
    // A UUID has 36 characters; without its four dashes 32 remain, the same length as the hash.
    id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
    Result<void> folder = Files::MakeFolder(dataFolder);
    // The folder must exist before the file is written into it. If it cannot be made, its error
    // becomes the result checked below, and the id is still returned.
    Result<void> written = folder ? Files::WriteText(stored, id + "\n") : folder;
    if (!written) {
        Log::Warning(fmt::format("[DeviceId] Could not keep the device id; it will change next run: {}",
                                 written.Message()));
    }
    return id;
}

std::string DeviceId::Get() {
    const auto derive = [] {
        const std::filesystem::path primary = "/etc/machine-id";
        return Derive(Files::Exists(primary) ? primary : "/var/lib/dbus/machine-id", Paths::DataFolder());
    };
    Cache* cache = Runtime::CurrentState<Cache>();
    if (cache == nullptr) return derive();
    if (!cache->id) cache->id = derive();
    return *cache->id;
}

} // namespace Torvane::Platform
