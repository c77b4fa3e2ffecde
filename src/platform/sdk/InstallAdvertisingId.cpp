/*
 * Answers with one random id per install, reading it from the data folder or making and storing it
 * when there is no usable one. While tracking is limited it returns before touching the file, so
 * an id stored earlier comes back once the limit is lifted.
 */
#include "platform/sdk/InstallAdvertisingId.h"

#include <algorithm>
#include <cctype>

#include "platform/crypto/Crypto.h"
#include "platform/io/Files.h"

namespace Torvane::Platform::Sdk {

namespace {

// The stored form: a v4 UUID, 36 characters of hexadecimal digits and dashes.
bool IsStoredId(const std::string& text) {
    // Checks length and characters only, not where the dashes stand. The cast matters because
    // isxdigit is undefined for negative char values.
    return text.size() == 36 && std::all_of(text.begin(), text.end(), [](char c) {
               return c == '-' || std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

} // namespace

InstallAdvertisingIdService::InstallAdvertisingIdService(std::filesystem::path dataFolder,
                                                         bool limitAdTracking)
    : m_dataFolder(std::move(dataFolder)), m_limited(limitAdTracking) {}

Result<AdvertisingIdInfo> InstallAdvertisingIdService::GetAdvertisingIdInfo() {
    if (m_limited) return AdvertisingIdInfo{{}, true};
    const std::filesystem::path path = m_dataFolder / FILE_NAME;
    if (Files::Exists(path)) {
        Result<std::string> stored = Files::ReadText(path);
        // An unreadable or malformed file is not an error: a new id is made and written over it.
        if (stored && IsStoredId(stored.Value())) return AdvertisingIdInfo{stored.Value(), false};
    }
    Result<std::string> made = Crypto::RandomUuid();
    if (!made) return Error{"no random source for the advertising id: " + made.Message()};
    // An id that could not be stored is not handed out, since the next read would give a different
    // one.
    if (Result<void> written = Files::WriteText(path, made.Value()); !written)
        return Error{"could not keep the advertising id: " + written.Message()};
    return AdvertisingIdInfo{made.Value(), false};
}

} // namespace Torvane::Platform::Sdk
