/*
 * Fits a container to the rendered size of its label. Start records the box size and the label's
 * margins, which later resizes rely on, and then does a first fit. ChangeText sets new text and
 * refits through two chained routines, each of which waits a frame.
 */
#include "game/ui/layout/TextContainerSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Runtime.h"

namespace Torvane::Utility::UI {

Platform::RectTransform* TextContainerSizeFitter::LabelRect() const {
    auto* label = _textLabel.Get();
    return label ? label->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
}

void TextContainerSizeFitter::Start() {
    if (auto* box = _textContainerRectTransform.Get()) _initialSizeDelta = box->SizeDelta();
    if (auto* rect = LabelRect()) {
        _margins[0] = rect->OffsetMin().x;
        // The top and right offsets are negative for an inset, so they are negated: an offset of
        // -12 becomes a margin of 12.
        _margins[1] = -rect->OffsetMax().y;
        _margins[2] = -rect->OffsetMax().x;
        _margins[3] = rect->OffsetMin().y;
    }
    ResizeTextContainer();
}

void TextContainerSizeFitter::ResizeTextContainer() {
    GetGameObject().GetRuntime().Routines().Start(ResizeRoutine(), Platform::Owner(GetGameObject()));
}

void TextContainerSizeFitter::ChangeText(std::string text) {
    if (auto* label = _textLabel.Get()) label->SetText(std::move(text));
    GetGameObject().GetRuntime().Routines().Start(ResizeNextFrame(), Platform::Owner(GetGameObject()));
}

Platform::Routine TextContainerSizeFitter::ResizeNextFrame() {
    co_await Platform::NextFrame{};
    ResizeTextContainer();
}

Platform::Routine TextContainerSizeFitter::ResizeRoutine() {
    if (auto* rect = LabelRect()) {
        // Puts the label back to its recorded margins before it is laid out and measured.
        rect->SetOffsetMin({_margins[0], _margins[3]});
        rect->SetOffsetMax({-_margins[2], -_margins[1]});
    }
    if (auto* label = _textLabel.Get()) label->ForceLayout();
    co_await Platform::NextFrame{};
    // Looked up only after the wait, since either object may have gone during that frame.
    auto* box = _textContainerRectTransform.Get();
    auto* label = _textLabel.Get();
    if (!box || !label) co_return;
    const auto rendered = label->RenderedSize();
    // Text 120 wide with side margins of 10 each and an offset of 5 gives 145. An axis that is not
    // fitted uses its starting size plus the offset.
    const float width = _fitHorizontally ? rendered.x + _horizontalTextOffset + _margins[0] + _margins[2]
                                         : _initialSizeDelta.x + _horizontalTextOffset;
    const float height = _fitVertically ? rendered.y + _verticalTextOffset + _margins[1] + _margins[3]
                                        : _initialSizeDelta.y + _verticalTextOffset;
    box->SetSizeDelta({width, height});
}

} // namespace Torvane::Utility::UI
