#pragma once

#include "platform/core/Log.h"
#include "platform/io/Json.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay {

// Reads the list under one key of a content file (puzzle collections, the lesson table) entry by entry, so
// one damaged entry is skipped with a warning instead of costing the whole list. A missing key gives an
// empty list; only a text that is not a JSON object is an error.
template <Platform::JsonRecord T>
Platform::Result<std::vector<T>> ReadContentRecordList(std::string_view text, std::string_view listKey,
                                                       std::string_view context, std::string_view logPrefix) {
    Platform::Result<Platform::OrderedJson> parsed = Platform::Json::Parse(text);
    if (!parsed) return Platform::Error{fmt::format("{}: {}", context, parsed.Message())};
    const Platform::OrderedJson& root = parsed.Value();
    if (!root.is_object())
        return Platform::Error{
            fmt::format("{}: expected a JSON object, found {}", context, Platform::Json::TypeName(root))};

    std::vector<T> records;
    const auto list = root.find(listKey);
    if (list == root.end()) return records;
    if (!list->is_array()) {
        Platform::Log::Warning(fmt::format("{} {}: \"{}\" is {}, not a list", logPrefix, context, listKey,
                                           Platform::Json::TypeName(*list)));
        return records;
    }
    records.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        T record{};
        const std::string entryContext = fmt::format("{} {}[{}]", context, listKey, i);
        if (!Platform::Json::Overlay((*list)[i], record, entryContext)) {
            Platform::Log::Warning(fmt::format("{} {}: skipped, not an object", logPrefix, entryContext));
            continue;
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace Torvane::Gameplay
