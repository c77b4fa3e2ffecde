#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Torvane::Utility::UI {

// A button that gives way to a check mark once checked.
class CheckButton final : public Platform::Component {
public:
    Platform::Handle<Platform::Button> m_button;
    Platform::Handle<Platform::Image> m_checkIcon;
    Platform::Handle<Platform::Label> m_text;

    Platform::Label* tmp_text() const { return m_text.Get(); }
    bool IsChecked() const { return is_checked; }
    // Nothing when unchanged; otherwise the button shows exactly when unchecked, the check mark when checked.
    void SetCheckedState(bool value);

private:
    bool is_checked = false;
};

} // namespace Torvane::Utility::UI
