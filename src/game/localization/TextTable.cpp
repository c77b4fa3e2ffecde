#include "game/localization/TextTable.h"

#include <nlohmann/json.hpp>

namespace Torvane::Localization {

Platform::Result<TextTable> ParseTextTable(std::string_view json) {
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) return Platform::Error{"not JSON"};
    if (!parsed.is_object()) return Platform::Error{"not a JSON object"};
    TextTable table;
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) return Platform::Error{"the value of '" + key + "' is not a text"};
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

} // namespace Torvane::Localization
