#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Label.h"

namespace Torvane::Utility::UI {

// A number label that counts to a new value, one rewrite per change of the shown whole number.
class LerpText final : public Platform::Component {
public:
    // Counts from the number the label shows now (0 when it shows no whole number) to `value` over `time`
    // seconds of game time. Dropped, not queued, while a count runs.
    void AnimateTo(int value, float time);

    bool IsAnimating() const { return animation_running; }
    Platform::Label* textComponent() const { return tmp_text.Get(); }
    Platform::Label* TmpText() const { return tmp_text.Get(); }

    // The number shown at `elapsed` of a count over `time`: the interpolated value rounded to the nearest
    // whole number, halves to the even neighbour.
    static int ShownValue(int start, int value, float elapsed, float time);

protected:
    void Awake() override;
    // A count dies with its object's activation; the next one may start.
    void OnDisable() override { animation_running = false; }

private:
    Platform::Routine Count(int value, float time);

    Platform::Handle<Platform::Label> tmp_text;
    bool animation_running = false;
};

} // namespace Torvane::Utility::UI
