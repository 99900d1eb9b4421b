#pragma once
// The result of a loader or a file operation: a value, or an error that says what went wrong and where.
// Bad data never throws; the caller looks at the result and carries on.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace qb {

struct Error {
    static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);
    std::string message;
    // Where in the input the problem was found, for readers of binary data.
    std::size_t offset = kNoOffset;
    // The errno of the system call that failed, for file and store operations; 0 when none did.
    int systemError = 0;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::move(value)) {}
    Result(Error error) : state(std::move(error)) {}

    bool HasValue() const { return state.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // Calling these on the wrong alternative is a programmer error (std::get throws).
    T& Value() & { return std::get<0>(state); }
    const T& Value() const& { return std::get<0>(state); }
    T&& Value() && { return std::get<0>(std::move(state)); }
    const Error& GetError() const { return std::get<1>(state); }
    const std::string& ErrorText() const { return GetError().message; }

private:
    std::variant<T, Error> state;
};

// For operations that only succeed or fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : failure(std::move(error)), failed(true) {}

    bool HasValue() const { return !failed; }
    explicit operator bool() const { return HasValue(); }
    const Error& GetError() const { return failure; }
    const std::string& ErrorText() const { return failure.message; }

private:
    Error failure;
    bool failed = false;
};

using Status = Result<void>;

}  // namespace qb
