/*
 * Converts between calendar fields and a count of seconds since 1970-01-01T00:00:00, and tells the
 * current time. That count is of local wall time, with no zone offset in it. The clock has two
 * modes: it reads the system clock, or, once SetFixed is called, it stands at a given start and
 * moves by what Advance adds to elapsed_. NowSystemMs and LocalFromSystemMs cross between local
 * fields and real epoch milliseconds through the C library's zone rules.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qb {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the year before, which puts the leap day last. For
    // 2024-03-01: era 5, yoe 24, doy 0, doe 8766, so 5 * 146097 + 8766 - 719468 = 19783 days.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153u * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2u) / 5u + static_cast<unsigned>(d) - 1u;
    const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

int Clock::DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // m must be 1 to 12, because it indexes the table directly.
    return m == 2 && leap ? 29 : days[m - 1];
}

std::int64_t Clock::ToSeconds(const LocalTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalTime Clock::FromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rem = seconds % 86400;
    // Integer division truncates toward zero, so times before 1970 need a borrow: -1 gives day 0
    // and rem -1, which becomes day -1 and rem 86399, or 1969-12-31T23:59:59.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    // civil_from_days
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    LocalTime t;
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

std::int64_t Clock::NowSeconds() const {
    // elapsed_ is a sum of frame steps and may fall just short of a whole second; with the slack
    // 2.9999995 counts as 3.
    if (fixed_) return start_ + static_cast<std::int64_t>(std::floor(elapsed_ + 1e-6));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ToSeconds({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

double Clock::NowExact() const {
    if (fixed_) return static_cast<double>(start_) + elapsed_;
    // One reading of the wall clock gives both the local whole seconds and their fraction.
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    std::tm local{};
    localtime_r(&whole, &local);
    const std::int64_t seconds =
        ToSeconds({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
    // to_time_t may round instead of truncate, which would make the fraction negative; it then
    // counts as 0.
    return static_cast<double>(seconds) + (fraction >= 0 && fraction < 1 ? fraction : 0);
}

LocalTime Clock::Now() const { return FromSeconds(NowSeconds()); }

std::int64_t Clock::NowSystemMs() const {
    if (!fixed_) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
    // The fixed time is a local time, so mktime has to find the real instant it stands for; the
    // milliseconds come from the fraction of elapsed_.
    const double exact = NowExact();
    const LocalTime t = FromSeconds(static_cast<std::int64_t>(std::floor(exact)));
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;  // the zone's own rule for that date
    const std::time_t whole = std::mktime(&local);
    return static_cast<std::int64_t>(whole) * 1000 +
           static_cast<std::int64_t>(std::floor((exact - std::floor(exact)) * 1000));
}

LocalTime Clock::LocalFromSystemMs(std::int64_t ms) {
    // Rounds down for negative values too: -1 ms belongs to second -1, while plain division would
    // give 0.
    const auto whole = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm local{};
    if (localtime_r(&whole, &local) == nullptr) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Clock::SetFixed(LocalTime start) {
    fixed_ = true;
    start_ = ToSeconds(start);
    elapsed_ = 0;
}

void Clock::Advance(double seconds) {
    // Zero or negative steps are ignored, so the fixed clock does not run backwards.
    if (fixed_ && seconds > 0) elapsed_ += seconds;
}

std::optional<LocalTime> Clock::Parse(std::string_view text) {
    LocalTime t;
    char tail = 0;
    const std::string s(text);
    // The extra %c catches trailing text: "2024-05-01T10:00:00Z" fills seven fields and is
    // refused.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index. 2023-02-29 fails here, as that
    // month has 28 days.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59 || t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return t;
}

std::string Clock::Format(const LocalTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

}  // namespace qb
