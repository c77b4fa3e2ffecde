#pragma once

#include <string>

#include "platform/core/Result.h"

namespace Torvane::Platform::Sdk {

// What the platform's advertising-id service tells about this device.
struct AdvertisingIdInfo {
    // Empty while tracking is limited.
    std::string id;
    bool limitAdTracking = false;
};

// The bridge to the advertising-id service. An error when the service is missing. Main thread.
class IAdvertisingIdService {
public:
    virtual ~IAdvertisingIdService() = default;
    virtual Result<AdvertisingIdInfo> GetAdvertisingIdInfo() = 0;
};

} // namespace Torvane::Platform::Sdk
