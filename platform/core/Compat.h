#pragma once
// The few C++20 library pieces the browser build's compiler lacks. Emscripten 3.1.6 compiles with clang 14
// and an older libc++: no <coroutine> (only <experimental/coroutine>), no std::bit_cast, no floating-point
// std::from_chars and no operator<=> for std::string (so a defaulted operator<=> over a string member is
// deleted). For that build only, this header supplies them under their standard names; everywhere else it
// includes the standard headers and adds nothing.
#include <bit>
#include <charconv>
#include <compare>
#include <string>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#define QB_COMPAT_COROUTINE 1
#endif

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace std {

#if defined(QB_COMPAT_COROUTINE)
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
#endif

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

inline strong_ordering operator<=>(const string& a, const string& b) noexcept {
    const int c = a.compare(b);
    return c < 0 ? strong_ordering::less : c > 0 ? strong_ordering::greater : strong_ordering::equal;
}

// Decimal and exponent forms as the standard's general format reads them: no leading blanks, no "+",
// no hexadecimal. The number is read from a terminated copy, in the "C" locale the browser build has.
namespace qb_compat {
template <class T>
from_chars_result FromChars(const char* first, const char* last, T& value) {
    const bool hex = last - first > 1 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || hex)
        return {first, errc::invalid_argument};
    char buffer[128];
    const size_t length =
        static_cast<size_t>(last - first) < sizeof buffer - 1 ? static_cast<size_t>(last - first) : sizeof buffer - 1;
    memcpy(buffer, first, length);
    buffer[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const long double read = strtold(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    const char* stop = first + (end - buffer);
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<T>(read);
    return {stop, errc{}};
}
}  // namespace qb_compat

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return qb_compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return qb_compat::FromChars(first, last, value);
}

}  // namespace std
#endif
