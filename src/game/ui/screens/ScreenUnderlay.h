#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

#include <functional>

namespace Torvane::Platform {
class CanvasGroup;
}

namespace Torvane::UI {

// The dimming layer behind a dialog: fades in with it, out with it, and hands a tap to the dialog. Its fades
// carry no id and are never stopped, so a hide always ends transparent. Main thread only.
class ScreenUnderlay final : public Platform::Component, public Platform::IPointerHandler {
public:
    // Raised after the dialog's own action on every tap.
    Platform::Event<> m_OnTap;

    void Display(std::function<void()> onTap);
    void Hide();
    void InvokeTap();

    void OnPointerClick(const Platform::PointerEventData& event) override;

    Platform::CanvasGroup* canvasGroup() const { return m_canvasGroup.Get(); }

protected:
    void Awake() override;

private:
    Platform::Handle<Platform::CanvasGroup> m_canvasGroup;
    std::function<void()> m_onTapAction;
};

} // namespace Torvane::UI
