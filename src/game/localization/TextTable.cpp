/*
 * Reads a language's texts from JSON, lays a download over the built-in texts and removes
 * translations whose markup differs from English. Failures come back as an error or as none, and
 * no partly read table leaves ParseTextTable. MergeDownloadedTable works on its own copy of the
 * download, while DropMismatchedTexts changes the table it is given.
 */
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
    // Empty texts go first, since try_emplace below fills only absent keys and would otherwise
    // leave them empty.
    std::erase_if(downloaded, [](const auto& entry) { return entry.second.empty(); });
    const bool bringsKnownText = std::any_of(downloaded.begin(), downloaded.end(), [&](const auto& entry) {
        return builtIn.contains(entry.first) || fallback.contains(entry.first);
    });
    // Without any table to know keys by, a download counts when it has a text at all.
    const bool noKnownKeys = builtIn.empty() && fallback.empty();
    if (!bringsKnownText && !(noKnownKeys && !downloaded.empty())) return std::nullopt;
    for (const auto& [key, text] : builtIn) downloaded.try_emplace(key, text);
    return downloaded;
}

// The views point into the text, which must outlive the result. Sorting lets a translation reorder
// its placeholders, but repeats still count: "{a} {a}" differs from "{a}".
std::vector<std::string_view> MarkupOf(std::string_view text) {
    std::vector<std::string_view> found;
    for (std::size_t at = text.find_first_of("{<"); at != std::string_view::npos;
         at = text.find_first_of("{<", at + 1)) {
        const char close = text[at] == '{' ? '}' : '>';
        const auto end = text.find_first_of(text[at] == '{' ? "{}" : "<>", at + 1);
        if (end == std::string_view::npos) break;
        // Another opener came before the closer, so the search moves on: "{a{b}" yields only
        // "{b}".
        if (text[end] != close) continue;
        found.push_back(text.substr(at, end - at + 1));
        at = end;
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> DropMismatchedTexts(TextTable& table, const TextTable& english) {
    std::vector<std::string> dropped;
    for (auto it = table.begin(); it != table.end();) {
        const auto reference = english.find(it->first);
        if (reference != english.end() && MarkupOf(it->second) != MarkupOf(reference->second)) {
            // The key is copied before the erase destroys it, and erase hands back the next valid
            // iterator.
            dropped.push_back(it->first);
            it = table.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

} // namespace Torvane::Localization
