#pragma once

#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"

namespace Torvane::UI {

class ScreenUnderlay;

// A modal screen over a dimming underlay that can be tapped. A dialog closes only itself: a close of a
// dialog that is no longer open does nothing, and one that is covered by another dialog leaves the other
// one open. Main thread only.
class DialogBase : public ScreenBase {
public:
    static constexpr bool HAS_UNDERLAY = true;

    using ScreenBase::ScreenBase;

    ScreenDisplayType displayType() const override { return ScreenDisplayType::Modal; }
    void Display(bool display, bool forced) override;
    void Reset() override { ScreenBase::Reset(); }

    // Whether a tap on the underlay closes the dialog.
    virtual bool HideOnTapUnderlay() const { return true; }
    // Runs on every tap of the underlay, before any close.
    virtual void OnUnderlayTap() {}

    // Closes this dialog and, with `screenChange`, also the entry beneath it; then raises OnDialogHide.
    void CloseDialog(bool screenChange);

    ScreenUnderlay* screenUnderlay() const { return m_underlay.Get(); }

    Platform::Event<> OnDialogHide;

protected:
    void Awake() override;

private:
    Platform::Handle<ScreenUnderlay> m_underlay;
};

} // namespace Torvane::UI
