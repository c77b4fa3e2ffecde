#pragma once

#include <string_view>
#include <vector>

#include "game/ui/screens/DialogBase.h"
#include "platform/core/Event.h"
#include "platform/core/Vector.h"

namespace Torvane::Platform {
class Graphic;
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class FlyingIconsController;
class LerpText;
} // namespace Torvane::Utility::UI

namespace Torvane::UI {

// The race prize: the gift of the player's place opens (its lid shakes and flies off, a shine rises) and
// the hints won rise out of it over a turning sunray; then the prize waits for a tap. The tap collects
// (the events store's collect action pays and closes the race), the hint icons fly to the counter at the
// top, which counts up, and a moment later the race screen gives way to the screen before it with the next
// race's invitation or the expired notice. The underlay does not close it.
class EventPrizeCollectScreen final : public DialogBase {
public:
    using DialogBase::DialogBase;

    static constexpr double READY_DELAY = 0.5;
    static constexpr double CLOSE_DELAY = 2.0;
    static constexpr double COUNT_TIME = 0.6;
    static constexpr int FLYING_ICONS = 5;
    static constexpr std::string_view ID_anim_loop_gift = "EventPrizeCoolectScreen_anim_loop_gift";
    static constexpr std::string_view ID_anim_loop_reward = "EventPrizeCoolectScreen_anim_loop_reward";

    ScreenType screenType() const override { return ScreenType::EventPrizeCollect; }
    bool HideOnTapUnderlay() const override { return false; }
    void OnUnderlayTap() override { Collect(); }
    void Init() override;
    void Display(bool display, bool forced) override;
    void Refresh() override;
    // Does nothing until the intro has finished.
    void Collect();

    // The intro has finished and a tap collects.
    bool IsReady() const { return m_ready; }
    const Platform::Label* hintsEarned() const { return m_hintsEarned.Get(); }
    const Platform::Label* topHints() const { return m_topHints.Get(); }
    const Utility::UI::FlyingIconsController* flyingIcons() const { return m_flyingIcons.Get(); }
    // How many flying icons reached the counter since the screen was shown.
    int IconsArrived() const { return m_iconsArrived; }

protected:
    void Build() override;

private:
    void ResetIntro();
    void PlayIntro();
    void StartGiftLoop();
    void StartRewardLoop();
    void Finish();

    Platform::Handle<Platform::Label> m_subtitle;
    Platform::Handle<Platform::Label> m_hintsEarned;
    Platform::Handle<Platform::RectTransform> m_container_topHints;
    Platform::Handle<Platform::Label> m_topHints;
    Platform::Handle<Utility::UI::LerpText> m_flyingIconsLabelLerp;
    Platform::Handle<Utility::UI::FlyingIconsController> m_flyingIcons;
    Platform::Handle<Platform::Image> m_gift_top;
    Platform::Handle<Platform::Image> m_gift_bottom;
    Platform::Handle<Platform::Image> m_gift_shine;
    Platform::Handle<Platform::RectTransform> m_reward_container;
    Platform::Handle<Platform::Image> m_reward_sunray;
    Platform::Handle<Platform::Image> m_reward_icon;
    std::vector<Platform::Handle<Platform::Graphic>> m_groupsOnReadyToTap;
    Platform::Vector2 m_topHintsStart{};
    Platform::Vector2 m_giftTopStart{};
    Platform::Vector2 m_giftShineStart{};
    Platform::Vector2 m_rewardStart{};
    Platform::EventSubscription m_iconArrived;
    int m_iconsArrived = 0;
    bool m_ready = false;
};

} // namespace Torvane::UI
