#pragma once

#include "game/ui/dialogs/menu/MenuDialogLayout.h"
#include "game/ui/screens/DialogBase.h"

namespace Torvane::UI::Dialogs {

// A menu dialog whose texts come from keys: they and the reading direction follow the current language on
// every show and refresh.
class MenuDialog : public DialogBase {
public:
    using DialogBase::DialogBase;

    void Refresh() override {
        ApplyDirection(Context().RightToLeft());
        m_texts.Apply(Context());
    }

protected:
    LocalizedLabels m_texts;
};

} // namespace Torvane::UI::Dialogs
