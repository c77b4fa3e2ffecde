/*
 * Reads reply values leniently and gathers the names of unusable keys in one list. A missing key
 * gives nothing and is not noted, so callers can tell optional fields from malformed ones.
 */
#include "game/api/ReplyFields.h"

#include <charconv>

namespace Torvane::API {

void ReplyFields::NoteWrong(std::string_view key) {
    if (!m_wrong.empty()) m_wrong += ", ";
    m_wrong += key;
}

std::optional<std::string> ReplyFields::Text(std::string_view key) {
    const auto it = m_root.find(key);
    if (it == m_root.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    NoteWrong(key);
    return std::nullopt;
}

std::optional<long long> ReplyFields::Integer(std::string_view key) {
    const auto it = m_root.find(key);
    if (it == m_root.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        long long value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be consumed: "42" gives 42, while "42abc" stops at the "a" and is
        // noted, as is a number too large for long long.
        if (ec == std::errc{} && end == text.data() + text.size() && !text.empty()) return value;
    }
    NoteWrong(key);
    return std::nullopt;
}

} // namespace Torvane::API
