#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace Torvane::Utility::UI {

// Sizes a box around its text. The label's margins are its edges inside the box (left, top, right, bottom),
// taken when the fitter starts.
class TextContainerSizeFitter final : public Platform::Component {
public:
    Platform::Handle<Platform::RectTransform> _textContainerRectTransform;
    Platform::Handle<Platform::Label> _textLabel;
    float _horizontalTextOffset = 0.0f;
    float _verticalTextOffset = 0.0f;
    bool _fitHorizontally = true;
    bool _fitVertically = true;

    void ResizeTextContainer();
    void ChangeText(std::string text);

protected:
    void Start() override;

private:
    Platform::Routine ResizeRoutine();
    Platform::Routine ResizeNextFrame();
    Platform::RectTransform* LabelRect() const;

    Platform::Vector2 _initialSizeDelta{};
    // Left, top, right, bottom.
    float _margins[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Torvane::Utility::UI
