/*
 * Counts a label's number up or down over several frames. AnimateTo sets the running flag and
 * starts Count, which reads the start number from the label, asks ShownValue for the number of
 * each frame and clears the flag at its end. The label is looked up through its handle at each
 * write, so one that goes away during a count is skipped.
 */
#include "game/ui/components/LerpText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Torvane::Utility::UI {
namespace {

int ParseWholeNumber(const std::string& text) {
    int number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size() ? number : 0;
}

} // namespace

void LerpText::Awake() {
    if (auto* label = GetGameObject().GetComponent<Platform::Label>())
        tmp_text = Platform::Handle<Platform::Label>::From(*label);
}

int LerpText::ShownValue(int start, int value, float elapsed, float time) {
    const float share = time > 0.0f ? std::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
    // From 10 to 15, half of the time gives 12.5, shown as 12.
    const float lerped = static_cast<float>(start) + static_cast<float>(value - start) * share;
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(lerped));
}

void LerpText::AnimateTo(int value, float time) {
    if (animation_running || !tmp_text.Get()) return;
    animation_running = true;
    // Without this reset, a routine that failed to start would leave the flag set and block later
    // counts.
    if (!StartRoutine(Count(value, time)).IsRunning()) animation_running = false;
}

Platform::Routine LerpText::Count(int value, float time) {
    const Platform::Label* startLabel = tmp_text.Get();
    const int start = startLabel != nullptr ? ParseWholeNumber(startLabel->Text()) : 0;
    int shown = start;
    float t = 0.0f;
    while (t <= time) {
        const int next = ShownValue(start, value, t, time);
        if (next != shown) {
            shown = next;
            if (auto* label = tmp_text.Get()) label->SetText(std::to_string(shown));
        }
        co_await Platform::NextFrame{};
        t += GetRuntime().GetTime().DeltaTime();
    }
    // The loop can end before the share reaches 1, so the exact target is written once more here.
    co_await Platform::NextFrame{};
    if (auto* label = tmp_text.Get()) label->SetText(std::to_string(value));
    animation_running = false;
}

} // namespace Torvane::Utility::UI
