/*
 * Simulates the ad SDKs in process: the outcome of a load is drawn when it is asked for, and is
 * reported later by an action queued on the current runtime's timers. A filled load puts its unit
 * in m_ready, which full-screen shows use up and banners keep; m_blocked marks the units whose
 * latest ad the quality watcher rejected. Showing an ad counts an impression, reports its price
 * and hands the unit to the presenter, whose close callback leads to the reward and hidden
 * callbacks. Listener callbacks go through Deliver, which waits until they have returned.
 */
#include "platform/sdk/HouseAdNetwork.h"

#include "platform/core/Runtime.h"
#include "platform/core/TimerService.h"

#include <algorithm>
#include <thread>

namespace Torvane::Platform::Sdk {

// The seeds are read from m_settings, not from the parameter, which has been moved from by then.
// This relies on m_settings being declared before both generators in the class.
HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings)
    : m_settings(std::move(settings)), m_random(m_settings.seed), m_qualityRandom(m_settings.qualitySeed) {}

// Queues an action that does not keep the network alive: if the network is gone when the timer
// fires, the action is dropped. The network must be owned by a shared_ptr, or weak_from_this() is
// empty and no action ever runs. Without a current runtime the action is dropped at once, so its
// callbacks never arrive.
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
    // The join makes the call synchronous even on another thread, so callers can capture locals by
    // reference. The calling thread is blocked meanwhile: a callback that waits for it would
    // deadlock.
    std::thread(callback).join();
}

void HouseAdNetwork::Initialize() {
    Later(m_settings.initDelay, [](HouseAdNetwork& self) {
        // Set before the callback, so a listener that reads Initialized() already sees true.
        self.m_initialized = true;
        self.Deliver(self.m_callbacks.onInitialized);
    });
}

void HouseAdNetwork::Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) {
    Later(m_settings.initDelay, [onComplete = std::move(onComplete)](HouseAdNetwork& self) {
        // This start belongs to the second network and leaves m_initialized alone, which tells
        // only of the mediation start.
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

void HouseAdNetwork::SetLocalExtraParameter(const std::string& adUnit, const std::string& key,
                                            const LocalExtraValue& value) {
    m_localExtras[adUnit].insert_or_assign(key, value);
}

// The pointer leads into the map itself. Entries are not erased, so it stays valid while the
// network lives, but setting the same key again changes the value behind it.
const LocalExtraValue* HouseAdNetwork::LocalExtra(const std::string& adUnit, const std::string& key) const {
    const auto unit = m_localExtras.find(adUnit);
    if (unit == m_localExtras.end()) return nullptr;
    const auto found = unit->second.find(key);
    return found == unit->second.end() ? nullptr : &found->second;
}

PreBidRequestId HouseAdNetwork::RequestBannerPreBid(int width, int height, const std::string& slotId,
                                                    PreBidCallbacks callbacks) {
    return StartPreBid({slotId, width, height}, std::move(callbacks));
}

PreBidRequestId HouseAdNetwork::RequestInterstitialPreBid(const std::string& slotId,
                                                          PreBidCallbacks callbacks) {
    return StartPreBid({slotId, 0, 0}, std::move(callbacks));
}

// Gives each request an id, counting from 1, that stays in m_livePreBids until it is answered or
// disposed. The id has to be in the set before the answer can run, as the answer gives up when it
// cannot find it.
PreBidRequestId HouseAdNetwork::StartPreBid(const PreBid& request, PreBidCallbacks callbacks) {
    const PreBidRequestId id = ++m_lastPreBid;
    m_preBids.push_back(request);
    m_livePreBids.insert(id);
    auto answer = [id, slotId = request.slotId, callbacks = std::move(callbacks)](HouseAdNetwork& self) {
        // The erase both tests and retires the id, so a request gets at most one answer and
        // disposing it afterwards does nothing.
        if (self.m_livePreBids.erase(id) == 0) return; // disposed
        if (self.m_settings.preBidEcpm > 0.0) {
            // The setting is per thousand impressions and the response carries the price of one:
            // 4.5 becomes 0.0045.
            const PreBidResponse response{slotId, self.m_settings.preBidEcpm / 1000.0,
                                          "house-bid-" + std::to_string(id)};
            if (callbacks.onSuccess) self.Deliver([&] { callbacks.onSuccess(response); });
        } else {
            const PreBidError error{"the house network made no pre-bid for " + slotId};
            if (callbacks.onFailure) self.Deliver([&] { callbacks.onFailure(error); });
        }
    };
    // With no latency the callback runs inside the request, before the caller has received the id.
    if (m_settings.preBidLatency <= 0.0)
        answer(*this);
    else
        Later(m_settings.preBidLatency, std::move(answer));
    return id;
}

void HouseAdNetwork::InitializeQuality(const AdQualityConfig& config) {
    m_qualityAsked = true;
    m_qualityConfig = config;
    // The configuration is read when the timer fires, so if a second call comes within the delay,
    // both starts judge the later configuration.
    Later(m_settings.initDelay, [](HouseAdNetwork& self) {
        std::optional<std::string> error;
        if (!self.m_settings.qualityInitError.empty())
            error = self.m_settings.qualityInitError;
        else if (self.m_qualityConfig.firstKey.empty() || self.m_qualityConfig.secondKey.empty())
            error = "a key of the configuration is missing";
        // A failed start also switches off a watcher that was running, and Watched then answers
        // false for every unit.
        self.m_qualityStarted = !error;
        const auto& done = self.m_quality.onInitialized;
        if (done) self.Deliver([&] { done(error); });
    });
}

std::string HouseAdNetwork::WatchedBannerPosition(const std::string& adUnit) const {
    const auto found = m_watchedBanners.find(adUnit);
    return found == m_watchedBanners.end() ? std::string() : found->second;
}

// Full-screen units are watched when the configuration lists them, banners when WatchBanner has
// registered them. StartLoad asks at the moment of the load, so a banner registered after
// CreateBanner is judged only from its next load.
bool HouseAdNetwork::Watched(Format format, const std::string& adUnit) const {
    if (!m_qualityStarted) return false;
    const auto listed = [&adUnit](const std::vector<std::string>& units) {
        return std::find(units.begin(), units.end(), adUnit) != units.end();
    };
    switch (format) {
    case Format::Interstitial: return listed(m_qualityConfig.interstitialUnits);
    case Format::Rewarded: return listed(m_qualityConfig.rewardedUnits);
    case Format::Banner: return m_watchedBanners.contains(adUnit);
    }
    return false;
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

// A stored -1 cannot be told from a key that was never written.
int HouseAdNetwork::IntegerPreference(const std::string& key) const {
    const auto found = m_integers.find(key);
    return found == m_integers.end() ? -1 : found->second;
}

// Decides fill and block at once, then reports them after the latency. The unit's previous ad is
// given up immediately, so the unit is not ready while the new load is under way, nor after it
// fails.
void HouseAdNetwork::StartLoad(Format format, const std::string& adUnit) {
    m_loads.push_back({adUnit, UnitParameter(adUnit, "jC7Fp")});
    m_ready.erase(adUnit);
    m_blocked.erase(adUnit);
    const auto forced = m_unitFills.find(adUnit);
    // Drawn even when the unit's result is forced, so forcing one unit does not shift the random
    // sequence the others get. With a fill rate of 0.25, a draw of 0.2 fills and 0.3 fails.
    const bool drawn = m_random.Value() < static_cast<float>(m_settings.fillRate);
    const bool fills = forced != m_unitFills.end() ? forced->second : drawn;
    // The watcher judges the ad as it is loaded; its draw does not change the fill's.
    bool blocked = false;
    if (fills && Watched(format, adUnit)) {
        const auto forcedBlock = m_unitBlocked.find(adUnit);
        // Only filled, watched loads use up a quality draw, and they do so even when the block is
        // forced.
        const bool drawnBlock = m_qualityRandom.Value() < static_cast<float>(m_settings.blockRate);
        blocked = forcedBlock != m_unitBlocked.end() ? forcedBlock->second : drawnBlock;
    }
    // Fill and block travel by value, while the callbacks, fail code and price are read when the
    // timer fires, so changes made during the latency count.
    Later(m_settings.loadLatency, [format, adUnit, fills, blocked](HouseAdNetwork& self) {
        const AdMediationCallbacks& callbacks = self.m_callbacks;
        if (!fills) {
            const AdError error{self.m_settings.failCode, "the house network has no ad for this unit"};
            const auto& failed = format == Format::Interstitial ? callbacks.onInterstitialLoadFailed
                                 : format == Format::Rewarded   ? callbacks.onRewardedLoadFailed
                                                                : callbacks.onBannerLoadFailed;
            if (failed) self.Deliver([&] { failed(adUnit, error); });
            return;
        }
        // Marked ready before the callback, so a listener can show the ad straight from it.
        self.m_ready.insert(adUnit);
        const AdInfo info{adUnit, NETWORK_NAME, self.m_settings.ecpm / 1000.0, {}};
        const auto& loaded = format == Format::Interstitial ? callbacks.onInterstitialLoaded
                             : format == Format::Rewarded   ? callbacks.onRewardedLoaded
                                                            : callbacks.onBannerLoaded;
        if (loaded) self.Deliver([&] { loaded(adUnit, info); });
        if (!blocked) return;
        // Marked before the incident goes out, so its handler finds the unit blocked, and a reload
        // started there clears the mark again.
        self.m_blocked.insert(adUnit);
        const AdBlockedIncident incident{format == Format::Interstitial ? AdQualityFormat::Interstitial
                                         : format == Format::Rewarded   ? AdQualityFormat::Rewarded
                                                                        : AdQualityFormat::Banner,
                                         adUnit, true};
        const auto& onBlocked = self.m_quality.onAdBlocked;
        if (onBlocked) self.Deliver([&] { onBlocked(incident); });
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

// One counter serves all formats, so ids are unique within this network: "house-1", "house-2" and
// so on. The price is the one set at the time of showing.
AdInfo HouseAdNetwork::Impression(const std::string& adUnit) {
    AdInfo info{adUnit, NETWORK_NAME, m_settings.ecpm / 1000.0, {}};
    info.impressionId = "house-" + std::to_string(++m_impressions);
    return info;
}

void HouseAdNetwork::ShowBanner(const std::string& adUnit) {
    // A banner the watcher blocked never reaches the screen.
    if (!m_ready.contains(adUnit) || m_blocked.contains(adUnit) || m_bannerShown == adUnit) return;
    m_bannerShown = adUnit;
    if (m_presenter) m_presenter->ShowBanner(adUnit);
    const AdInfo info = Impression(adUnit);
    Later(0.0, [adUnit, info](HouseAdNetwork& self) {
        const auto& paid = self.m_callbacks.onBannerRevenuePaid;
        if (paid) self.Deliver([&] { paid(adUnit, info); });
    });
}

// Hides whichever banner is on screen, whatever unit is named. DestroyBanner therefore compares
// the unit first, so that destroying one banner leaves another visible.
void HouseAdNetwork::HideBanner(const std::string& /*adUnit*/) {
    if (m_bannerShown.empty()) return;
    m_bannerShown.clear();
    if (m_presenter) m_presenter->HideBanner();
}

void HouseAdNetwork::DestroyBanner(const std::string& adUnit) {
    m_ready.erase(adUnit);
    if (m_bannerShown == adUnit) HideBanner(adUnit);
}

// The reward is reported before the hidden callback, so a listener can settle it by the time the
// ad closes. A rewarded ad closed early reports only hidden; for interstitials `watched` makes no
// difference.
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
    // The ad is used up in the call itself, not when the timer fires, so a second show right after
    // the first finds nothing and reports a display failure.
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
    // Taken at once, as in ShowInterstitial. The revenue reported below is for the impression; the
    // player's reward comes later, from CloseFullScreen.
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

// Without a presenter the ad counts as watched to the end and closes within the same timer action,
// so a rewarded ad still pays its reward.
void HouseAdNetwork::PresentOrClose(HouseAdFormat format, const std::string& adUnit) {
    if (!m_presenter) {
        CloseFullScreen(format, adUnit, true);
        return;
    }
    std::weak_ptr<HouseAdNetwork> weak = weak_from_this();
    // Shared because copies of a std::function copy their captures: with a plain bool each copy
    // could close the ad once, and the reward could be given twice.
    auto once = std::make_shared<bool>(false);
    m_presenter->ShowFullScreen(format, adUnit, [weak, format, adUnit, once](bool watched) {
        if (*once) return;
        *once = true;
        if (const std::shared_ptr<HouseAdNetwork> self = weak.lock())
            self->CloseFullScreen(format, adUnit, watched);
    });
}

} // namespace Torvane::Platform::Sdk
