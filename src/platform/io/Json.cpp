#include "platform/io/Json.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Platform {

namespace {

// The deepest nesting of arrays and objects in the text (brackets inside strings do not count). Looked at
// before parsing so that a hostile text never builds a value too deep to walk.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

Result<OrderedJson> Json::Parse(std::string_view text) {
    if (NestsDeeperThan(text, MAX_DEPTH))
        return Error{fmt::format("JSON text nested deeper than {} levels", MAX_DEPTH)};
    OrderedJson parsed = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return Error{"malformed JSON text"};
    return parsed;
}

std::string Json::Dump(const OrderedJson& json, int indent) {
    return json.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string Json::TypeName(const OrderedJson& json) {
    if (json.is_number_float()) return "float";
    if (json.is_number()) return "integer";
    return json.type_name();
}

void JsonReader::Skip(const std::string& path, const OrderedJson& value) {
    ++m_skipped;
    Log::Warning(fmt::format("[Json] {}: skipped '{}' of unexpected type {}; kept its current value",
                             m_context, path, Json::TypeName(value)));
}

} // namespace Torvane::Platform
