#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Json.h"

namespace Torvane::API {

// Typed reads of a server reply's keys. A key that is present with a value of an unexpected type is noted,
// so that a handler can drop the whole reply instead of storing half of it.
class ReplyFields {
public:
    explicit ReplyFields(const Platform::OrderedJson& root) : m_root(root) {}

    bool Has(std::string_view key) const { return m_root.contains(key); }
    // A string, or an integer written as text; nothing when missing or of another type (noted).
    std::optional<std::string> Text(std::string_view key);
    // An integer number, or decimal text of one; nothing when missing or unreadable (noted).
    std::optional<long long> Integer(std::string_view key);

    bool HasWrongField() const { return !m_wrong.empty(); }
    // The keys of unexpected type, for the log line.
    const std::string& WrongFields() const { return m_wrong; }

private:
    void NoteWrong(std::string_view key);

    const Platform::OrderedJson& m_root;
    std::string m_wrong;
};

} // namespace Torvane::API
