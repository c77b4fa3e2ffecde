#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace Torvane::Data::Json {

// Stored numbers stay finite: JSON has no infinity or NaN (a writer turns them into null, which no reader
// takes back). An infinity becomes the largest finite number of its sign, NaN becomes 0, and a double outside
// a float's range becomes the float's largest finite number of that sign.
template <class F>
F ClampFinite(double value) {
    static_assert(std::is_floating_point_v<F>);
    if (std::isnan(value)) return F{0};
    constexpr double limit = static_cast<double>(std::numeric_limits<F>::max());
    if (value > limit) return std::numeric_limits<F>::max();
    if (value < -limit) return std::numeric_limits<F>::lowest();
    return static_cast<F>(value);
}

// A floating-point field, kept finite when written and when read.
template <class Visit, class F>
void VisitFinite(Visit& visit, const char* key, F& field) {
    static_assert(std::is_floating_point_v<F>);
    if constexpr (std::is_const_v<F>) {
        visit(key, ClampFinite<std::remove_const_t<F>>(static_cast<double>(field)));
    } else {
        double read = static_cast<double>(field);
        visit(key, read);
        field = ClampFinite<F>(read);
    }
}

} // namespace Torvane::Data::Json
