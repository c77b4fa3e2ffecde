/*
 * Tracks the innermost open counting scope of each thread while stored lists are read. Scopes form
 * a stack through m_outer, so they must end on their own thread in the reverse order of opening.
 * Report logs an unreadable element and counts it in the innermost scope.
 */
#include "game/data/json/StoredList.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Torvane::Data::Json {

namespace {
thread_local DroppedElements* t_current = nullptr;
} // namespace

DroppedElements::DroppedElements(std::string_view context, bool* anyDropped)
    : m_context(context), m_anyDropped(anyDropped), m_outer(t_current) {
    t_current = this;
}

DroppedElements::~DroppedElements() {
    t_current = m_outer;
    if (m_outer) m_outer->m_count += m_count;
    // Assigned whether or not anything was dropped, so a later load without drops clears a flag
    // left by an earlier one.
    if (m_anyDropped) *m_anyDropped = m_count > 0;
}

std::string_view DroppedElements::Context() {
    return t_current ? std::string_view(t_current->m_context) : std::string_view("save file");
}

void DroppedElements::Report(std::string_view path, const Platform::OrderedJson& value, StoredList kind) {
    // With no scope open the element is still logged, just not counted.
    if (t_current) ++t_current->m_count;
    Platform::Log::Warning(fmt::format("[Json] {}: {} the unreadable element '{}' of type {}", Context(),
                                       kind == StoredList::Keyed ? "dropped" : "reset", path,
                                       Platform::Json::TypeName(value)));
}

} // namespace Torvane::Data::Json
