#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <string>

namespace Torvane::Platform::Testing {

// A harness with the screen at a given size and helpers that build UI nodes in design units.
class UiTestScene {
public:
    explicit UiTestScene(int width = 414, int height = 896) { Screen::SetSize(width, height); }
    ~UiTestScene() { Screen::Reset(); }

    Scene& GetScene() { return harness.ActiveScene(); }

    Canvas& AddCanvas(const std::string& name, int sortOrder) {
        GameObject& o = GetScene().CreateObject(name);
        Canvas& c = o.AddComponent<Canvas>();
        c.SetSortOrder(sortOrder);
        EnsureRectTransform(o).Stretch();
        return c;
    }

    // A node centred on `position` (design units from the parent's centre) with the given size.
    GameObject& AddNode(const std::string& name, GameObject& parent, Vector2 position, Vector2 size) {
        GameObject& o = GetScene().CreateObject(name, &parent);
        RectTransform& rt = EnsureRectTransform(o);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o;
    }

    Image& AddImage(const std::string& name, GameObject& parent, Vector2 position, Vector2 size,
                    Color color) {
        Image& image = AddNode(name, parent, position, size).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    // Screen pixel of a design-unit point given from the screen centre (y up).
    Vector2 ScreenPoint(Vector2 fromCentre) const {
        const float s = CanvasScaleFactor(Screen::Width(), Screen::Height(),
                                          {Canvas::DESIGN_WIDTH, Canvas::DESIGN_HEIGHT}, 1.0f);
        return {static_cast<float>(Screen::Width()) * 0.5f + fromCentre.x * s,
                static_cast<float>(Screen::Height()) * 0.5f - fromCentre.y * s};
    }

    HeadlessHarness harness;
};

} // namespace Torvane::Platform::Testing
