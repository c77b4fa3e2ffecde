/*
 * Keeps one shared set of screen values for the whole process, which the setters replace and the
 * getters read back unchecked.
 */
#include "platform/ui/Screen.h"

#include <optional>

namespace Torvane::Platform {

namespace {
struct ScreenState {
    int width = 1242;
    int height = 2688;
    std::optional<Rect> safeArea;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

Rect Screen::SafeArea() {
    const ScreenState& s = State();
    // The fallback is computed on each read and so follows SetSize, whereas an area set explicitly
    // stays as it is until replaced, cleared or reset.
    return s.safeArea.value_or(Rect{0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)});
}

ScreenOrientation Screen::Orientation() {
    const ScreenState& s = State();
    if (s.width <= 0 || s.height <= 0) return ScreenOrientation::Unknown;
    // A square screen counts as portrait.
    return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
}

void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}

void Screen::SetSafeArea(const Rect& area) {
    State().safeArea = area;
}
void Screen::ClearSafeArea() {
    State().safeArea.reset();
}
void Screen::Reset() {
    State() = ScreenState{};
}

} // namespace Torvane::Platform
