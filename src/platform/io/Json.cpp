#include "platform/io/Json.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Platform {

Result<OrderedJson> Json::Parse(std::string_view text) {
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
