#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "game/data/json/StoredList.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

// The keyed lists of the containers: one entry per key, replaced in place or appended at the end.
template <class T, class Match>
T* FindRecord(std::vector<T>& list, Match&& match) {
    const auto it = std::find_if(list.begin(), list.end(), match);
    return it != list.end() ? &*it : nullptr;
}

template <class T, class Match>
const T* FindRecord(const std::vector<T>& list, Match&& match) {
    const auto it = std::find_if(list.begin(), list.end(), match);
    return it != list.end() ? &*it : nullptr;
}

template <class T, class Match>
T& ReplaceOrAppend(std::vector<T>& list, Match&& match, const T& value) {
    if (T* found = FindRecord(list, match)) {
        *found = value;
        return *found;
    }
    list.push_back(value);
    return list.back();
}

// Overlays a container's save file (the heart of its Load) and answers whether any unreadable
// element of its stored lists was dropped or reset on the way (see Json::VisitStoredList).
template <Platform::JsonRecord T>
bool OverlaySaveFile(std::string_view fileName, T& container) {
    const Json::DroppedElements dropped(fileName);
    (void)SaveFiles::LoadFromFileOverride(fileName, container);
    return dropped.Any();
}

} // namespace Torvane::Data
