#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Torvane::Platform {

// The standard easing curves. Names are written "out-quart" (also accepted: "OutQuart", "out_quart").
enum class Ease : std::uint8_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InCirc = 13,
    OutCirc = 14,
    InOutCirc = 15,
    InBack = 16,
    OutBack = 17,
    InOutBack = 18,
};

// Eased progress for t in 0..1 (clamped); 0 maps to 0 and 1 to 1 for every curve.
float Evaluate(Ease ease, float t);
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

} // namespace Torvane::Platform
