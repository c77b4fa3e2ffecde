#pragma once

#include <filesystem>

#include "platform/sdk/AdvertisingId.h"

namespace Torvane::Platform::Sdk {

// The desktop advertising id: a random id per install kept in "advertising_id" in the data folder, made
// on the first read. While tracking is limited the answer carries no id (and no file is made).
class InstallAdvertisingIdService final : public IAdvertisingIdService {
public:
    static constexpr const char* FILE_NAME = "advertising_id";

    InstallAdvertisingIdService(std::filesystem::path dataFolder, bool limitAdTracking);

    Result<AdvertisingIdInfo> GetAdvertisingIdInfo() override;
    void SetLimitAdTracking(bool limited) { m_limited = limited; }

private:
    std::filesystem::path m_dataFolder;
    bool m_limited;
};

} // namespace Torvane::Platform::Sdk
