/*
 * Decides when a simulated beginner taps. Step stores what is on screen in a ring of sights,
 * serves taps already scheduled, and otherwise judges the height from a sight one reaction time
 * old. Begin must precede the first Step of a run, since it schedules the opening tap.
 */
#include "bench/game/Novice.h"

namespace qb::bench {

Novice::Novice(std::uint64_t seed, NoviceDef def) : def_(def), rng_(seed) {
    comfort_ = Uniform(def_.comfortMin, def_.comfortMax);
}

void Novice::Begin(double now) {
    startedAt_ = now;
    lastDecision_ = -1;
    pendingAt_ = now + Uniform(def_.firstTapMin, def_.firstTapMax);
    secondAt_ = -1;
    started_ = false;
    reaction_ = Uniform(def_.reactionMin, def_.reactionMax);
    sights_.fill({});
    next_ = 0;
}

const Novice::Sight* Novice::SeenAt(double time) const {
    const Sight* best = nullptr;
    for (const Sight& s : sights_) {
        // Time 0 marks an empty slot, so the result is null until a sight is old enough.
        if (s.time <= 0 || s.time > time) continue;
        if (best == nullptr || s.time > best->time) best = &s;
    }
    return best;
}

bool Novice::Step(const FieldView& v, double now) {
    sights_[next_] = {now, v.y, v.vy, v.FloorAhead(v.scroll * def_.glance, 3)};
    next_ = (next_ + 1) % sights_.size();
    if (!v.playing) return false;

    // Bypasses Tap, so a second tap cannot set off a third.
    if (secondAt_ >= 0 && now >= secondAt_) {
        secondAt_ = -1;
        return true;
    }
    if (pendingAt_ >= 0) {
        if (now < pendingAt_) return false;
        pendingAt_ = -1;
        started_ = true;
        return Tap(now);
    }
    if (!started_ || now - lastDecision_ < def_.tapInterval) return false;

    // What the player acts on now is what the screen showed one reaction time ago.
    const Sight* seen = SeenAt(now - reaction_);
    if (seen == nullptr) return false;
    // With anticipation 1, y 1.0, vy -2 and a reaction of 0.2 s give 0.6.
    const float height = seen->y + def_.anticipation * seen->vy * reaction_;
    if (height - seen->floor >= comfort_ || height > def_.ceiling) return false;
    // Set before the chances below, so a missed tap also uses up the interval.
    lastDecision_ = now;
    if (Chance(def_.missChance)) return false;
    if (Chance(def_.lateChance)) {
        pendingAt_ = now + Uniform(0.1f, 0.2f);
        return false;
    }
    return Tap(now);
}

bool Novice::Tap(double now) {
    lastDecision_ = now;
    reaction_ = Uniform(def_.reactionMin, def_.reactionMax);
    if (Chance(def_.doubleChance)) secondAt_ = now + 0.12;
    return true;
}

}  // namespace qb::bench
