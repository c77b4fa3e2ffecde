/*
 * Rewrites one label as dashes standing for another label's characters, at start and on each later
 * call of Refresh.
 */
#include "game/ui/components/TextLinesController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"

namespace Torvane::Utility::UI {

void TextLinesController::Awake() {
    if (!textComponent)
        if (auto* own = GetGameObject().GetComponent<Platform::Label>())
            textComponent = Platform::Handle<Platform::Label>::From(*own);
}

void TextLinesController::Start() {
    Refresh();
}

void TextLinesController::Refresh() {
    const auto* source = m_sourceText.Get();
    auto* target = textComponent.Get();
    if (source == nullptr || target == nullptr) return;
    std::string dashes;
    // Code points from 0x80 up skip the lookup, because narrowed to char they could match a wrong
    // entry. "Hi, é" gives three pairs, so six dashes.
    for (const char32_t c : Platform::DecodeUtf8(source->Text()).codepoints)
        if (c >= 0x80 || banned_chars.find(static_cast<char>(c)) == std::string::npos) dashes += "--";
    target->SetText(std::move(dashes));
}

} // namespace Torvane::Utility::UI
