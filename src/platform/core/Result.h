#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Torvane::Platform {

// What went wrong, in words fit for a log line.
struct Error {
    std::string message;
};

// A value or an error: the platform reports failures this way and never throws across its API.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(m_state); }
    const T& Value() const& { return std::get<0>(m_state); }
    T&& Value() && { return std::get<0>(std::move(m_state)); }
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(m_state) : std::move(fallback); }
    // Moves the value out (for values that cannot be copied, such as a unique_ptr).
    T ValueOr(T fallback) && { return Ok() ? std::get<0>(std::move(m_state)) : std::move(fallback); }

    const Error& GetError() const { return std::get<1>(m_state); }
    const std::string& Message() const { return GetError().message; }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool Ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return Ok(); }

    const Error& GetError() const { return *m_error; }
    const std::string& Message() const { return m_error->message; }

private:
    std::optional<Error> m_error;
};

inline Result<void> Success() {
    return {};
}

} // namespace Torvane::Platform
