#include "platform/sdk/HouseAdNetwork.h"

#include "platform/core/Runtime.h"
#include "platform/core/TimerService.h"

#include <thread>

namespace Torvane::Platform::Sdk {

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings) : m_settings(settings), m_random(m_settings.seed) {}

void HouseAdNetwork::Later(double delay, std::function<void(HouseAdNetwork&)> action) {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return;
    std::weak_ptr<HouseAdNetwork> weak = weak_from_this();
    runtime->Timers().Invoke({}, delay, [weak, action = std::move(action)] {
        if (const std::shared_ptr<HouseAdNetwork> self = weak.lock()) action(*self);
    });
}

void HouseAdNetwork::Deliver(const std::function<void()>& callback) const {
    if (!callback) return;
    if (!m_settings.callbacksOnThread) {
        callback();
        return;
    }
    std::thread(callback).join();
}

void HouseAdNetwork::Initialize() {
    Later(m_settings.initDelay, [](HouseAdNetwork& self) {
        self.m_initialized = true;
        self.Deliver(self.m_callbacks.onInitialized);
    });
}

void HouseAdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) {
    Later(m_settings.initDelay, [onComplete = std::move(onComplete)](HouseAdNetwork& self) {
        if (onComplete) self.Deliver([&] { onComplete({{NETWORK_NAME, 1}}); });
    });
}

void HouseAdNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
    m_extras[key] = value;
}

void HouseAdNetwork::SetUnitExtraParameter(const std::string& adUnit, const std::string& key,
                                           const std::string& value) {
    m_unitExtras[adUnit][key] = value;
}

std::string HouseAdNetwork::ExtraParameter(const std::string& key) const {
    const auto found = m_extras.find(key);
    return found == m_extras.end() ? std::string() : found->second;
}

std::string HouseAdNetwork::UnitParameter(const std::string& adUnit, const std::string& key) const {
    const auto unit = m_unitExtras.find(adUnit);
    if (unit == m_unitExtras.end()) return {};
    const auto found = unit->second.find(key);
    return found == unit->second.end() ? std::string() : found->second;
}

int HouseAdNetwork::IntegerPreference(const std::string& key) const {
    const auto found = m_integers.find(key);
    return found == m_integers.end() ? -1 : found->second;
}

void HouseAdNetwork::StartLoad(Format format, const std::string& adUnit) {
    m_loads.push_back({adUnit, UnitParameter(adUnit, "jC7Fp")});
    m_ready.erase(adUnit);
    const auto forced = m_unitFills.find(adUnit);
    const bool drawn = m_random.Value() < static_cast<float>(m_settings.fillRate);
    const bool fills = forced != m_unitFills.end() ? forced->second : drawn;
    Later(m_settings.loadLatency, [format, adUnit, fills](HouseAdNetwork& self) {
        const AdMediationCallbacks& callbacks = self.m_callbacks;
        if (!fills) {
            const AdError error{self.m_settings.failCode, "the house network has no ad for this unit"};
            const auto& failed = format == Format::Interstitial ? callbacks.onInterstitialLoadFailed
                                 : format == Format::Rewarded   ? callbacks.onRewardedLoadFailed
                                                                : callbacks.onBannerLoadFailed;
            if (failed) self.Deliver([&] { failed(adUnit, error); });
            return;
        }
        self.m_ready.insert(adUnit);
        const AdInfo info{adUnit, NETWORK_NAME, self.m_settings.ecpm / 1000.0, {}};
        const auto& loaded = format == Format::Interstitial ? callbacks.onInterstitialLoaded
                             : format == Format::Rewarded   ? callbacks.onRewardedLoaded
                                                            : callbacks.onBannerLoaded;
        if (loaded) self.Deliver([&] { loaded(adUnit, info); });
    });
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnit) {
    StartLoad(Format::Interstitial, adUnit);
}

void HouseAdNetwork::LoadRewarded(const std::string& adUnit) {
    StartLoad(Format::Rewarded, adUnit);
}

void HouseAdNetwork::CreateBanner(const std::string& adUnit) {
    StartLoad(Format::Banner, adUnit);
}

AdInfo HouseAdNetwork::Impression(const std::string& adUnit) {
    AdInfo info{adUnit, NETWORK_NAME, m_settings.ecpm / 1000.0, {}};
    info.impressionId = "house-" + std::to_string(++m_impressions);
    return info;
}

void HouseAdNetwork::ShowBanner(const std::string& adUnit) {
    if (!m_ready.contains(adUnit) || m_bannerShown == adUnit) return;
    m_bannerShown = adUnit;
    if (m_presenter) m_presenter->ShowBanner(adUnit);
    const AdInfo info = Impression(adUnit);
    Later(0.0, [adUnit, info](HouseAdNetwork& self) {
        const auto& paid = self.m_callbacks.onBannerRevenuePaid;
        if (paid) self.Deliver([&] { paid(adUnit, info); });
    });
}

void HouseAdNetwork::HideBanner(const std::string& /*adUnit*/) {
    if (m_bannerShown.empty()) return;
    m_bannerShown.clear();
    if (m_presenter) m_presenter->HideBanner();
}

void HouseAdNetwork::DestroyBanner(const std::string& adUnit) {
    m_ready.erase(adUnit);
    if (m_bannerShown == adUnit) HideBanner(adUnit);
}

void HouseAdNetwork::CloseFullScreen(HouseAdFormat format, const std::string& adUnit, bool watched) {
    const AdMediationCallbacks& callbacks = m_callbacks;
    if (format == HouseAdFormat::Rewarded) {
        if (watched && callbacks.onRewardReceived) Deliver([&] { callbacks.onRewardReceived(adUnit); });
        if (callbacks.onRewardedHidden) Deliver([&] { callbacks.onRewardedHidden(adUnit); });
        return;
    }
    if (callbacks.onInterstitialHidden) Deliver([&] { callbacks.onInterstitialHidden(adUnit); });
}

// A shown ad is paid as it appears; the presenter draws it until the player closes it.
void HouseAdNetwork::ShowInterstitial(const std::string& adUnit) {
    const bool ready = m_ready.erase(adUnit) > 0;
    Later(0.0, [adUnit, ready](HouseAdNetwork& self) {
        const AdMediationCallbacks& callbacks = self.m_callbacks;
        if (!ready) {
            if (callbacks.onInterstitialDisplayFailed)
                self.Deliver([&] { callbacks.onInterstitialDisplayFailed(adUnit); });
            return;
        }
        const AdInfo info = self.Impression(adUnit);
        if (callbacks.onInterstitialRevenuePaid)
            self.Deliver([&] { callbacks.onInterstitialRevenuePaid(adUnit, info); });
        self.PresentOrClose(HouseAdFormat::Interstitial, adUnit);
    });
}

void HouseAdNetwork::ShowRewarded(const std::string& adUnit) {
    const bool ready = m_ready.erase(adUnit) > 0;
    Later(0.0, [adUnit, ready](HouseAdNetwork& self) {
        const AdMediationCallbacks& callbacks = self.m_callbacks;
        if (!ready) {
            if (callbacks.onRewardedDisplayFailed)
                self.Deliver([&] { callbacks.onRewardedDisplayFailed(adUnit); });
            return;
        }
        const AdInfo info = self.Impression(adUnit);
        if (callbacks.onRewardedRevenuePaid)
            self.Deliver([&] { callbacks.onRewardedRevenuePaid(adUnit, info); });
        self.PresentOrClose(HouseAdFormat::Rewarded, adUnit);
    });
}

void HouseAdNetwork::PresentOrClose(HouseAdFormat format, const std::string& adUnit) {
    if (!m_presenter) {
        CloseFullScreen(format, adUnit, true);
        return;
    }
    std::weak_ptr<HouseAdNetwork> weak = weak_from_this();
    auto once = std::make_shared<bool>(false);
    m_presenter->ShowFullScreen(format, adUnit, [weak, format, adUnit, once](bool watched) {
        if (*once) return;
        *once = true;
        if (const std::shared_ptr<HouseAdNetwork> self = weak.lock())
            self->CloseFullScreen(format, adUnit, watched);
    });
}

} // namespace Torvane::Platform::Sdk
