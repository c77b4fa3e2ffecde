/*
 * Takes one ad slot from request through load and display to its close, calling the manager's
 * actions on the way. The state says whether an ad is loaded, while m_active separately marks one
 * that is shown or scheduled to be. Load events count only while loading, and hide, destroy and
 * display events only while active. A failed load can schedule a retry, which returns through
 * PerformRetry to RequestAd.
 */
#include "game/ads/AdSlotHandle.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/analytics/AdsLogger.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace Torvane::Ads {

using Analytics::AdsLogger;

const char* AdStateName(AdState state) {
    switch (state) {
    case AdState::None: return "None";
    case AdState::Loading: return "Loading";
    case AdState::Ready: return "Ready";
    }
    return "None";
}

const char* AdTypeName(AdType type) {
    switch (type) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Rewarded: return "Rewarded";
    }
    return "Banner";
}

const char* AdBiddingName(AdBidding bidding) {
    return bidding == AdBidding::MAX ? "MAX" : "None";
}

// The cool-down starts at the minimum, so the first retry waits that long.
AdSlotHandle::AdSlotHandle(Platform::Component& owner, AdBidding _provider, AdType _type, int _id,
                           float _retry_frecuency_min, float _retry_frecuency_max, float _loading_ad_timeout,
                           Actions actions)
    : m_owner(owner), m_provider(_provider), m_type(_type), m_id(_id),
      m_retry_frecuency_min(_retry_frecuency_min), m_retry_frecuency_max(_retry_frecuency_max),
      m_loading_ad_timeout(_loading_ad_timeout), m_actions(std::move(actions)),
      m_retryCooldown(_retry_frecuency_min) {}

std::string AdSlotHandle::Prefix() const {
    return fmt::format("[SLOT][{0}][{1}][{2}] ", m_id, AdBiddingName(m_provider), AdTypeName(m_type));
}

double AdSlotHandle::Now() const {
    return m_owner.GetRuntime().GetTime().RealtimeSinceStartup();
}

void AdSlotHandle::RequestAd(bool _force) {
    // With a time-out of 90 seconds, an unforced request 30 seconds into a load is dropped, while
    // one after 90 seconds starts again. In the other states, Ready included, the request goes
    // through.
    if (m_state == AdState::Loading && !_force && Now() - m_time_ad_request < m_loading_ad_timeout) return;
    AdsLogger::Log(Prefix() + "Request Ad");
    // State and time are set before the action runs, so a result reported from inside it finds the
    // slot loading and isn't ignored.
    m_state = AdState::Loading;
    m_time_ad_request = Now();
    if (m_actions.requestAd) m_actions.requestAd();
}

bool AdSlotHandle::CanShowAd() const {
    // A slot without a canDisplay action can't be shown.
    return m_state == AdState::Ready && m_actions.canDisplay && m_actions.canDisplay();
}

// Doesn't ask CanShowAd; that check is left to the caller.
void AdSlotHandle::ShowAd() {
    AdsLogger::Log(Prefix() + "Show Ad");
    // Set first, because the display events are ignored for an inactive slot, even when they
    // arrive from inside showAd.
    m_active = true;
    if (m_actions.showAd) m_actions.showAd();
}

void AdSlotHandle::ShowAdDelayed(float _delay) {
    // The slot counts as active from the scheduling on, not only once the delay is over.
    m_active = true;
    // Bound to the manager: a slot that goes with it shows nothing.
    m_owner.Invoke(_delay, [this] { ShowAd(); });
}

void AdSlotHandle::HideAd() {
    if (!m_active) return;
    AdsLogger::Log(Prefix() + "Hide Ad");
    if (m_actions.hideAd) m_actions.hideAd();
    m_active = false;
    // Asked after hiding: an ad that can still be displayed stays Ready and needs no new request.
    m_state = m_actions.canDisplay && m_actions.canDisplay() ? AdState::Ready : AdState::None;
}

void AdSlotHandle::DestroyAd() {
    if (!m_active) return;
    AdsLogger::Log(Prefix() + "Destroy Ad");
    if (m_actions.destroyAd) m_actions.destroyAd();
    m_state = AdState::None;
    m_active = false;
}

void AdSlotHandle::SetAdValue(float _ad_value) {
    m_adValue = _ad_value;
    // Ten decimals keep small values readable: 0.0025 per ad is 2.5 in CPMValue.
    AdsLogger::Log(Prefix() + fmt::format("Ad Value = {0:.10f}", _ad_value));
}

void AdSlotHandle::ResetAdValue() {
    // Zero differs from the initial -1000, which marks a slot whose value was never set.
    m_adValue = 0.0F;
    AdsLogger::Log(Prefix() + "Ad Value = 0.00 (Reset)");
}

// The slot becomes Ready in any case, but the action runs only if none of the others is Ready, so
// the manager hears of the first loaded ad only. The others must not include this slot, whose own
// Ready state would silence the action.
void AdSlotHandle::HandleEvent_AdLoaded(std::span<const AdSlotHandle* const> _others) {
    if (m_state != AdState::Loading) return;
    m_state = AdState::Ready;
    if (std::any_of(_others.begin(), _others.end(),
                    [](const AdSlotHandle* other) { return other->State() == AdState::Ready; }))
        return;
    AdsLogger::Log(Prefix() + fmt::format("Event: OnAdLoaded | State = {0} | Action_Exists = {1}",
                                          AdStateName(m_state), m_actions.onAdLoaded ? "True" : "False"));
    if (m_actions.onAdLoaded) m_actions.onAdLoaded();
}

void AdSlotHandle::HandleEvent_AdFailedToLoad(bool _performRetry,
                                              std::span<const AdSlotHandle* const> _others) {
    if (m_state != AdState::Loading) return;
    m_state = AdState::None;
    m_active = false;
    // The state must already be None here, since RetryFetch refuses a loading slot. The retry is
    // scheduled even when the report below is held back.
    if (_performRetry) RetryFetch();
    // One other slot loading or ready is enough to hold back the failure; it is reported once all
    // of them are None.
    if (std::any_of(_others.begin(), _others.end(),
                    [](const AdSlotHandle* other) { return other->State() != AdState::None; }))
        return;
    AdsLogger::Log(Prefix() + fmt::format("Event: OnAdFailedToLoad | State = {0}", AdStateName(m_state)));
    if (m_actions.onAdFailedToLoad) m_actions.onAdFailedToLoad();
}

void AdSlotHandle::HandleEvent_AdDisplayFailed() {
    if (!m_active) return;
    m_state = AdState::None;
    m_active = false;
    AdsLogger::Log(Prefix() + fmt::format("Event: OnAdDisplayFailed | State = {0}", AdStateName(m_state)));
    if (m_actions.onAdDisplayFailed) m_actions.onAdDisplayFailed();
}

void AdSlotHandle::HandleEvent_AdHidden() {
    if (!m_active) return;
    // The state drops to None without asking canDisplay, unlike in HideAd, so the next ad needs a
    // new request.
    m_state = AdState::None;
    m_active = false;
    AdsLogger::Log(Prefix() + fmt::format("Event: OnAdHidden | State = {0}", AdStateName(m_state)));
    if (m_actions.onAdHidden) m_actions.onAdHidden();
}

void AdSlotHandle::RetryFetch() {
    // At most one retry is pending at a time; a second failure during the wait adds none.
    if (m_state == AdState::Loading || m_retryWaiting) return;
    m_retryWaiting = true;
    m_owner.Invoke(m_retryCooldown, [this] { PerformRetry(); });
}

void AdSlotHandle::PerformRetry() {
    AdsLogger::Log(Prefix() + fmt::format("PerformRetry! | State = {0}", AdStateName(m_state)));
    // Cleared before the request, so that a failure reported from inside it can schedule the next
    // retry.
    m_retryWaiting = false;
    // From 2 up to 64 the waits run 2, 4, 8, 16, 32, 64 and then stay at 64. With equal or
    // reversed limits the cool-down stays fixed, which also keeps std::clamp from getting a
    // minimum above its maximum.
    if (m_retry_frecuency_min < m_retry_frecuency_max)
        m_retryCooldown = std::clamp(m_retryCooldown * 2.0F, m_retry_frecuency_min, m_retry_frecuency_max);
    // Unforced, so a load begun during the wait isn't disturbed before its time-out.
    RequestAd(false);
}

} // namespace Torvane::Ads
