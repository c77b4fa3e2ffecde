#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Label.h"

#include <string>

namespace Torvane::Utility::UI {

// Shows a text as a line of dashes: two per character, none for blanks and the listed punctuation.
class TextLinesController final : public Platform::Component {
public:
    Platform::Handle<Platform::Label> m_sourceText;
    Platform::Handle<Platform::Label> textComponent;
    std::string banned_chars = " .,;'!{}";

    void Refresh();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace Torvane::Utility::UI
