// Reading the stored date texts back near the current time, across month ends and missing days.
#include "rewards/DateText.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"

namespace qb {
namespace {

// Parse's result is dereferenced without a check, so pass only well-formed date texts. The seconds
// it returns are the unit that both FormatDateText and ReadDateText work in.
std::int64_t At(const char* when) { return Clock::ToSeconds(*Clock::Parse(when)); }

// The text keeps only day, hour, minute and second. Month and year are lost on writing, which is
// why reading one back needs the current time and a span.
TEST(DateText, WritesDayHourMinuteSecondWithoutLeadingZeros) {
    EXPECT_EQ(FormatDateText(At("2026-05-07T09:05:03")), "7/9/5/3");
    EXPECT_EQ(FormatDateText(At("2026-12-31T23:59:59")), "31/23/59/59");
    EXPECT_EQ(FormatDateText(At("2026-06-01T00:00:00")), "1/0/0/0");
}

struct ReadCase {
    const char* name;
    const char* text;
    const char* now;
    // Seconds after now that the result may still reach; the limit itself counts as inside.
    std::int64_t span;
    const char* expected;  // nullptr: does not read
};

class DateTextRead : public ::testing::TestWithParam<ReadCase> {};

// Candidates are tried by outcome: the stored day in the latest month that has it and that does
// not pass now plus the span. At 7 May 09:00 with a one-day span, 8/9/0/0 is 8 May, while 8/9/0/1
// is one second too far and falls back to 8 April.
TEST_P(DateTextRead, GivesTheLatestExistingTimeNoLaterThanNowPlusTheSpan) {
    const ReadCase& c = GetParam();
    const auto read = ReadDateText(c.text, At(c.now), c.span);
    if (c.expected == nullptr) {
        // The message dereferences the result only when the check fails, and then there is a value
        // to print.
        EXPECT_FALSE(read.has_value()) << Clock::Format(Clock::FromSeconds(*read));
    } else {
        // This has to stop the test, because the next check dereferences the result.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(Clock::Format(Clock::FromSeconds(*read)), c.expected);
    }
}

// The cases use the game's own constants as spans, so changing either length shifts the limits
// these expected dates were worked out for.
constexpr std::int64_t kDay = kWheelCooldownSeconds;
constexpr std::int64_t kPrize = kPrizeSeconds;

// For day30InMarch the limit is 6 March 2026: 30 March is too late and February has no day 30, so
// 30 January is the answer. In day29InLeapFebruary the 29th does exist in February 2028, but it
// lies past the limit of 11 February, so January's is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTextRead,
    ::testing::Values(ReadCase{"sameDayLater", "7/12/0/0", "2026-05-07T09:00:00", kPrize, "2026-05-07T12:00:00"},
                      ReadCase{"sameDayEarlier", "7/8/0/0", "2026-05-07T09:00:00", kPrize, "2026-05-07T08:00:00"},
                      // A prize won late on the last day ends early on the first of the next month.
                      ReadCase{"prizeIntoNextMonth", "1/1/30/0", "2026-05-31T22:30:00", kPrize, "2026-06-01T01:30:00"},
                      ReadCase{"cooldownIntoNextMonth", "1/10/0/0", "2026-05-31T10:00:05", kDay, "2026-06-01T10:00:00"},
                      ReadCase{"cooldownIntoNextYear", "1/8/0/0", "2026-12-31T09:00:00", kDay, "2027-01-01T08:00:00"},
                      // Stored in an earlier month: it lies in the past, not weeks ahead.
                      ReadCase{"cooldownFromLastMonth", "20/9/0/0", "2026-06-05T09:00:00", kDay, "2026-05-20T09:00:00"},
                      ReadCase{"prizeFromLastMonth", "20/14/0/0", "2026-06-10T12:00:00", kPrize, "2026-05-20T14:00:00"},
                      // A day the current month does not have comes from the last month that has it.
                      ReadCase{"day31InJune", "31/9/0/0", "2026-06-10T12:00:00", kDay, "2026-05-31T09:00:00"},
                      ReadCase{"day30InMarch", "30/9/0/0", "2026-03-05T12:00:00", kDay, "2026-01-30T09:00:00"},
                      ReadCase{"day29InLeapFebruary", "29/9/0/0", "2028-02-10T12:00:00", kDay, "2028-01-29T09:00:00"},
                      ReadCase{"exactlyTheLimit", "8/9/0/0", "2026-05-07T09:00:00", kDay, "2026-05-08T09:00:00"},
                      ReadCase{"justPastTheLimit", "8/9/0/1", "2026-05-07T09:00:00", kDay, "2026-04-08T09:00:01"},
                      ReadCase{"empty", "", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"threeParts", "7/9/0", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"fiveParts", "7/9/0/0/0", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"notANumber", "7/nine/0/0", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"emptyPart", "7//0/0", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"trailingText", "7/9/0/0x", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"noSuchHour", "7/24/0/0", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"dayZero", "0/9/0/0", "2026-05-07T09:00:00", kDay, nullptr},
                      ReadCase{"day32", "32/9/0/0", "2026-05-07T09:00:00", kDay, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qb
