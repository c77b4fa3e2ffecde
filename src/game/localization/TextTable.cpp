#include "game/localization/TextTable.h"

#include "platform/io/Json.h"

#include <algorithm>

namespace Torvane::Localization {

Platform::Result<TextTable> ParseTextTable(std::string_view json) {
    // Downloaded text: the bounded reader refuses malformed or absurdly nested input as an error value.
    auto parsed = Platform::Json::Parse(json);
    if (!parsed) return Platform::Error{"not JSON: " + parsed.Message()};
    if (!parsed.Value().is_object()) return Platform::Error{"not a JSON object"};
    TextTable table;
    for (const auto& [key, value] : parsed.Value().items()) {
        if (!value.is_string()) return Platform::Error{"the value of '" + key + "' is not a text"};
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

std::optional<TextTable> MergeDownloadedTable(const TextTable& builtIn, const TextTable& fallback,
                                              TextTable downloaded) {
    const TextTable& known = builtIn.empty() ? fallback : builtIn;
    std::erase_if(downloaded, [](const auto& entry) { return entry.second.empty(); });
    const bool bringsKnownText = std::any_of(downloaded.begin(), downloaded.end(),
                                             [&](const auto& entry) { return known.contains(entry.first); });
    // Without any table to know keys by, a download counts when it has a text at all.
    if (!bringsKnownText && !(known.empty() && !downloaded.empty())) return std::nullopt;
    for (const auto& [key, text] : builtIn) downloaded.try_emplace(key, text);
    return downloaded;
}

} // namespace Torvane::Localization
