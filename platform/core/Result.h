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
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool HasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    // Calling these on the wrong alternative is a programmer error (std::get throws).
    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    const Error& GetError() const { return std::get<1>(state_); }
    // The message, or "" when the result holds a value (handy in test and log messages).
    const std::string& ErrorText() const {
        static const std::string none;
        return HasValue() ? none : GetError().message;
    }

private:
    std::variant<T, Error> state_;
};

// For operations that only succeed or fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : failure_(std::move(error)), failed_(true) {}

    bool HasValue() const { return !failed_; }
    explicit operator bool() const { return HasValue(); }
    const Error& GetError() const { return failure_; }
    const std::string& ErrorText() const { return failure_.message; }

private:
    Error failure_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace qb
