#pragma once

#include "game/ui/screens/DialogBase.h"

namespace Torvane::Platform {
class Image;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI {

// The race prize: the gift of the player's place and the hints won. A tap once it is ready collects (the
// events store's collect action pays and closes the race), and a moment later the race screen gives way to
// the screen before it with the next race's invitation or the expired notice. The underlay does not close
// it.
class EventPrizeCollectScreen final : public DialogBase {
public:
    using DialogBase::DialogBase;

    static constexpr double READY_DELAY = 0.5;
    static constexpr double CLOSE_DELAY = 2.0;

    ScreenType screenType() const override { return ScreenType::EventPrizeCollect; }
    bool HideOnTapUnderlay() const override { return false; }
    void OnUnderlayTap() override { Collect(); }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    // Does nothing until the prize is shown.
    void Collect();

    bool IsReady() const { return m_ready; }
    const Platform::Label* hintsEarned() const { return m_hintsEarned.Get(); }

protected:
    void Build() override;

private:
    void Finish();

    Platform::Handle<Platform::Label> m_subtitle;
    Platform::Handle<Platform::Label> m_hintsEarned;
    Platform::Handle<Platform::Label> m_topHints;
    Platform::Handle<Platform::Image> m_gift;
    bool m_ready = false;
};

} // namespace Torvane::UI
