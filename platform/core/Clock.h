#pragma once
// The local date and time the game reads. By default it is the real clock; a fixed start (--clock)
// makes it advance with the frames' unscaled time instead, so a scripted run gives the same dates
// every time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

struct LocalTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const LocalTime&) const = default;
};

class Clock {
public:
    LocalTime Now() const;
    std::int64_t NowSeconds() const;  // seconds since 1970-01-01 00:00:00 local
    double NowExact() const;          // the same with the fraction of the current second
    // Milliseconds since 1970 UTC, as the system counts them, of the time this clock reads: the real
    // time, or for a fixed clock its local time as the system's time zone places it.
    std::int64_t NowSystemMs() const;
    // The local date and time of a system time in milliseconds since 1970 UTC.
    static LocalTime LocalFromSystemMs(std::int64_t ms);

    // Switches to the simulated clock starting at `start`.
    void SetFixed(LocalTime start);
    bool fixed() const { return fixed_; }
    // Advances the simulated clock; the real clock ignores it.
    void Advance(double seconds);

    static std::optional<LocalTime> Parse(std::string_view text);  // YYYY-MM-DDTHH:MM:SS
    static std::string Format(const LocalTime& t);
    static std::int64_t ToSeconds(const LocalTime& t);
    static LocalTime FromSeconds(std::int64_t seconds);
    static int DaysInMonth(int year, int month);  // month 1..12

private:
    bool fixed_ = false;
    std::int64_t start_ = 0;  // seconds since the epoch, local
    double elapsed_ = 0;      // kept apart from start_ so that small frame times add up exactly enough
};

}  // namespace qb
