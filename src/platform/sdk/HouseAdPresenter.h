#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Torvane::Platform::Sdk {

enum class HouseAdFormat : std::uint8_t { Banner, Interstitial, Rewarded };

// Puts the house network's creatives on screen; the game draws them with its own art. Main thread only.
class IHouseAdPresenter {
public:
    virtual ~IHouseAdPresenter() = default;
    // Shows a full-screen creative; `closed` runs once when the player closes it, with whether it was
    // watched to the end (a rewarded ad closed early earns nothing).
    virtual void ShowFullScreen(HouseAdFormat format, const std::string& adUnit,
                                std::function<void(bool watchedToEnd)> closed) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner() = 0;
};

} // namespace Torvane::Platform::Sdk
