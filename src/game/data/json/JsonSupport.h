#pragma once

// nlohmann-json trips g++ 12's optimiser-based null-dereference check in code inlined from its iterators
// (a false alarm); the library's own lines are read with that check off.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <nlohmann/json.hpp>
#pragma GCC diagnostic pop

#include "platform/io/Json.h"
