#include "rewards/StoredEnd.h"

#include <optional>
#include <string>

#include "gameplay/PreferenceKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace qb {

const StoredEnd kWheelCooldownEnd{keys::kOpenTime, keys::kOpenDateTime, kWheelCooldownSeconds};
const StoredEnd kPrizeEnd{keys::kWinTime, keys::kWinDateTime, kPrizeSeconds};

namespace {

// The full end, when it reads and agrees with the short text: a build that knows only the short key
// may have written that one since, and then the short one is the newer.
std::optional<std::int64_t> FullEnd(const std::string& full, const std::string& text) {
    if (full.empty()) return std::nullopt;
    const auto parsed = Clock::Parse(full);
    if (!parsed) return std::nullopt;
    const std::int64_t at = Clock::ToSeconds(*parsed);
    if (FormatDateText(at) != text) return std::nullopt;
    return at;
}

}  // namespace

EndReading ReadEnd(PreferenceStore& prefs, const StoredEnd& end, std::int64_t now) {
    const std::string text = prefs.GetString(end.textKey);
    const std::string full = prefs.GetString(end.fullKey);
    std::optional<std::int64_t> at = FullEnd(full, text);
    if (!at) at = ReadDateText(text, now, end.longestSpan);
    // The short text says whether anything is stored: a full end beside an empty text is a leftover.
    if (!at) return {text.empty() ? EndReading::State::Nothing : EndReading::State::Unreadable, 0};
    return {EndReading::State::At, KeepWithinSpan(prefs, end, *at, now)};
}

std::int64_t KeepWithinSpan(PreferenceStore& prefs, const StoredEnd& end, std::int64_t at, std::int64_t now) {
    const std::int64_t latest = now + end.longestSpan;
    if (at <= latest) return at;
    Log("The clock went back: \"" + std::string(end.fullKey) + "\" " + Clock::Format(Clock::FromSeconds(at)) +
        " is brought back to " + Clock::Format(Clock::FromSeconds(latest)));
    WriteEnd(prefs, end, latest);
    return latest;
}

void WriteEnd(PreferenceStore& prefs, const StoredEnd& end, std::int64_t at) {
    prefs.SetString(end.textKey, FormatDateText(at));
    prefs.SetString(end.fullKey, Clock::Format(Clock::FromSeconds(at)));
}

void ClearEnd(PreferenceStore& prefs, const StoredEnd& end) {
    for (const std::string_view key : {end.textKey, end.fullKey})
        if (!prefs.GetString(key).empty()) prefs.SetString(key, "");
}

}  // namespace qb
