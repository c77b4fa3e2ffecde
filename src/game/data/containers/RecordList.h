#pragma once

#include <algorithm>
#include <vector>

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

} // namespace Torvane::Data
