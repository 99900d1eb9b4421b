/*
 * Writes a local date-time as four numbers and, on reading, finds month and year by searching
 * backwards from the latest moment the caller allows. SplitFour checks the form, then ReadDateText
 * checks the ranges and the calendar; a failure in either gives an empty result.
 */
#include "rewards/DateText.h"

#include <array>
#include <charconv>

#include "platform/core/Clock.h"

namespace qb {
namespace {

// Four decimal integers joined by "/"; anything else does not read.
std::optional<std::array<int, 4>> SplitFour(std::string_view text) {
    std::array<int, 4> parts{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The last part runs to the end of the text, so in "1/2/3/4/5" it is "4/5" and fails the
        // full-length check below.
        const std::size_t end = i + 1 < parts.size() ? text.find('/', at) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view part = text.substr(at, end - at);
        const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        if (part.empty() || error != std::errc() || last != part.data() + part.size()) return std::nullopt;
        at = end + 1;
    }
    return parts;
}

}  // namespace

std::string FormatDateText(std::int64_t localSeconds) {
    const LocalTime t = Clock::FromSeconds(localSeconds);
    return std::to_string(t.day) + "/" + std::to_string(t.hour) + "/" + std::to_string(t.minute) + "/" +
           std::to_string(t.second);
}

std::optional<std::int64_t> ReadDateText(std::string_view text, std::int64_t now, std::int64_t longestSpan) {
    const auto parts = SplitFour(text);
    if (!parts) return std::nullopt;
    const auto [day, hour, minute, second] = *parts;
    if (day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t limit = now + longestSpan;
    const LocalTime latest = Clock::FromSeconds(limit);
    int year = latest.year, month = latest.month;
    // Every day number up to 31 exists in one of any three months running, so four steps back suffice.
    for (int step = 0; step < 4; ++step) {
        // With a limit of 2 May, day 31 is too late in May and does not exist in April, so 31
        // March is taken.
        if (day <= Clock::DaysInMonth(year, month)) {
            const std::int64_t at = Clock::ToSeconds({year, month, day, hour, minute, second});
            if (at <= limit) return at;
        }
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return std::nullopt;
}

}  // namespace qb
