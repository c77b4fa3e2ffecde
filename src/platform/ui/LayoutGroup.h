#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

#include <cstdint>

namespace Torvane::Platform {

class GameObject;

// Something that knows the size it wants (a label, a layout group).
class ILayoutElement {
public:
    virtual Vector2 PreferredSize() = 0;

protected:
    ~ILayoutElement() = default;
};

// The size an object wants: its layout element's when it has one, else its rectangle's size.
Vector2 PreferredSizeOf(GameObject& object);

enum class LayoutAxis : std::uint8_t { Horizontal = 0, Vertical = 1 };

struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Lines up its active children from the top (vertical) or the left (horizontal) with padding and spacing,
// each child at its preferred length; with `controlCrossSize` children also fill the other direction.
// Runs every frame and on Rebuild().
class LayoutGroup : public Component, public ILayoutElement {
public:
    explicit LayoutGroup(LayoutAxis axis = LayoutAxis::Vertical) : m_axis(axis) {}

    LayoutAxis Axis() const { return m_axis; }
    void SetAxis(LayoutAxis axis) { m_axis = axis; }
    const LayoutPadding& Padding() const { return m_padding; }
    void SetPadding(const LayoutPadding& padding) { m_padding = padding; }
    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { m_spacing = spacing; }
    bool ControlCrossSize() const { return m_controlCross; }
    void SetControlCrossSize(bool value) { m_controlCross = value; }

    void Rebuild();
    Vector2 PreferredSize() override;

protected:
    void Update() override { Rebuild(); }

private:
    LayoutAxis m_axis;
    LayoutPadding m_padding;
    float m_spacing = 0.0f;
    bool m_controlCross = true;
};

enum class FitMode : std::uint8_t { Unconstrained = 0, PreferredSize = 1 };

// Sizes its own rectangle to what the object's content wants (its label or layout group).
class ContentSizeFitter : public Component {
public:
    void SetFit(FitMode horizontal, FitMode vertical) { m_horizontal = horizontal, m_vertical = vertical; }
    void Fit();

protected:
    void Update() override { Fit(); }

private:
    FitMode m_horizontal = FitMode::Unconstrained;
    FitMode m_vertical = FitMode::PreferredSize;
};

} // namespace Torvane::Platform
