#include "game/data/security/MaskOffsets.h"

#include <random>

#include "platform/core/Log.h"

namespace Torvane::Data::Security {

namespace {

// Masking only hides numbers from casual inspection; a per-thread engine needs no lock.
std::mt19937& Engine() {
    thread_local std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace

void MaskedPair::WarnIncompletePair() {
    Platform::Log::Warning("[Json] a masked number was stored with a missing or unreadable half; kept its "
                           "current value");
}

std::int32_t MaskOffsets::NextIntOffset() {
    return std::uniform_int_distribution<std::int32_t>{INT_MIN_OFFSET, INT_MAX_OFFSET}(Engine());
}

std::int32_t MaskOffsets::NextBoolOffset() {
    return std::uniform_int_distribution<std::int32_t>{BOOL_MIN_OFFSET, BOOL_MAX_OFFSET}(Engine());
}

} // namespace Torvane::Data::Security
