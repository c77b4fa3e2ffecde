/*
 * Computes easing curves and converts between curves and their names. Most curves are built from
 * an "in" shape, which Out and InOut mirror, so a new family mainly needs its "in" function.
 */
#include "platform/core/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace Torvane::Platform {
namespace {

constexpr float BACK = 1.70158f;

// Indexed by the numeric value of Ease, so the order here must match the enumerators.
constexpr std::array<std::string_view, 19> NAMES = {
    "linear",   "in-sine",     "out-sine",     "in-out-sine", "in-quad",    "out-quad",     "in-out-quad",
    "in-cubic", "out-cubic",   "in-out-cubic", "in-quart",    "out-quart",  "in-out-quart", "in-circ",
    "out-circ", "in-out-circ", "in-back",      "out-back",    "in-out-back"};

// Drops separators and case, so "Out_Quart" and "out-quart" both become "outquart".
std::string Folded(std::string_view name) {
    std::string folded;
    for (const char c : name)
        if (c != '-' && c != '_' && c != ' ')
            folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return folded;
}

// Runs the shape at half size, then its mirror image. With InQuad, 0.25 gives 0.25 / 2 = 0.125 and
// 0.75 gives 1 - 0.125 = 0.875.
float InOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float InSine(float t) {
    return 1.0f - std::cos(t * std::numbers::pi_v<float> / 2.0f);
}
float InQuad(float t) {
    return t * t;
}
float InCubic(float t) {
    return t * t * t;
}
float InQuart(float t) {
    return t * t * t * t;
}
float InCirc(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
// Dips below zero before rising: at 0.5 it is about -0.088. OutBack therefore exceeds 1 midway,
// and callers must accept values outside 0..1.
float InBack(float t) {
    return (BACK + 1.0f) * t * t * t - BACK * t * t;
}

// Turns the shape by half a turn, so a slow start becomes a slow end.
float Out(float t, float (*in)(float)) {
    return 1.0f - in(1.0f - t);
}

} // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return std::sin(t * std::numbers::pi_v<float> / 2.0f);
    case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return Out(t, InQuad);
    case Ease::InOutQuad: return InOut(t, InQuad);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return Out(t, InCubic);
    case Ease::InOutCubic: return InOut(t, InCubic);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return Out(t, InQuart);
    case Ease::InOutQuart: return InOut(t, InQuart);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(t, InCirc);
    case Ease::InOutCirc: return InOut(t, InCirc);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(t, InBack);
    case Ease::InOutBack: return InOut(t, InBack);
    }
    // Reached for a value outside the enumerators, which is treated as linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    const std::string wanted = Folded(name);
    // Both sides are folded, so the table can keep its hyphenated spelling.
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (Folded(NAMES[i]) == wanted) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < NAMES.size() ? NAMES[index] : std::string_view("linear");
}

} // namespace Torvane::Platform
