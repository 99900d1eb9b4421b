#pragma once
// The ends the rewards keep: the wheel's cooldown and the running prize. Each is stored twice: as the
// short date text of "openTime" / "winTime" (day, hour, minute, second; see DateText.h) and, beside it,
// as the full local date and time in "openDateTime" / "winDateTime" ("2026-05-08T09:00:00"). The full
// one is read first; the short one keeps stores from before it working. A clock set back (or a time
// zone or summer-time step) cannot turn the full end into last month's, and an end that lies further
// ahead than the longest span the key ever holds is brought back to now plus that span and stored so:
// neither the cooldown nor a prize grows beyond its 24 h or 3 h.
#include <cstdint>
#include <string_view>

#include "rewards/DateText.h"

namespace qb {

class PreferenceStore;

struct StoredEnd {
    std::string_view textKey;  // the short date text
    std::string_view fullKey;  // the full date and time beside it
    std::int64_t longestSpan;  // seconds: the longest the end ever lies ahead of the moment it is stored
};

extern const StoredEnd kWheelCooldownEnd;
extern const StoredEnd kPrizeEnd;

struct EndReading {
    enum class State { Nothing, Unreadable, At };
    State state = State::Nothing;
    std::int64_t at = 0;  // local seconds since 1970, with State::At
};

// What the store holds for `end`, read near `now`: nothing (an empty short text), an end no later than
// now plus the span (a later one is brought back and stored again), or a text that does not read.
EndReading ReadEnd(PreferenceStore& prefs, const StoredEnd& end, std::int64_t now);
// `at`, or now plus the span when `at` lies further ahead; that one is stored and logged.
std::int64_t KeepWithinSpan(PreferenceStore& prefs, const StoredEnd& end, std::int64_t at, std::int64_t now);
// Stores `at` in both keys.
void WriteEnd(PreferenceStore& prefs, const StoredEnd& end, std::int64_t at);
// Empties both keys (only those that are not empty yet: the prize's expiry runs every frame).
void ClearEnd(PreferenceStore& prefs, const StoredEnd& end);

}  // namespace qb
