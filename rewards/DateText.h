#pragma once
// The date texts of "openTime" and "winTime": day of month, hour, minute and second of a local
// date-time, without leading zeros, joined by "/" ("5/14/3/9"). Month and year are not kept, so a
// reader rebuilds them: it takes the latest date-time that exists with those four values and lies no
// later than now plus the longest span the game ever stores in that key. That stays right across the
// end of a month and for days the current month does not have.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

constexpr std::int64_t kWheelCooldownSeconds = 24 * 3600;  // the longest wait "openTime" ever holds
constexpr std::int64_t kPrizeSeconds = 3 * 3600;           // a prize's run, the longest "winTime" holds

// The text of a local date-time given in seconds since 1970-01-01 00:00:00 local.
std::string FormatDateText(std::int64_t localSeconds);

// The local date-time (seconds since 1970 local) that `text` stands for, read near `now`; empty when
// the text does not hold four integers or no date has those values (day 0, hour 24, ...).
std::optional<std::int64_t> ReadDateText(std::string_view text, std::int64_t now, std::int64_t longestSpan);

}  // namespace qb
