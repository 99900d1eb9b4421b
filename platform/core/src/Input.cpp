/*
 * Turns queued input into state that stays fixed for one frame. BeginFrame moves the queued keys
 * and scroll into their current fields, then takes pointer events up to the first press or
 * release.
 */
#include "platform/core/Input.h"

#include <iterator>

namespace qb {

// The result is the name's index cast to Key, so kNames must follow the enum's order: "w" gives 2.
std::optional<Key> KeyFromName(std::string_view name) {
    static constexpr std::string_view kNames[] = {"space", "up",    "w",     "enter",    "escape",
                                                  "p",     "pad-a", "pad-b", "pad-start"};
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
    keysDown_ = queuedKeys_;
    queuedKeys_ = 0;
    scroll_ = queuedScroll_;
    queuedScroll_ = {};
    // A queued Move, Down, Up takes two frames: Move and Down now, Up in the next.
    while (!queue_.empty()) {
        const PointerEvent e = queue_.front();
        if (e.kind == PointerEventKind::Move) {
            position_ = e.position;
            queue_.pop_front();
            continue;
        }
        // One edge per frame; the next one waits for the next frame.
        position_ = e.position;
        queue_.pop_front();
        if (e.kind == PointerEventKind::Down) {
            // A press while already held moves the pointer but raises no edge.
            down_ = !held_;
            held_ = true;
        } else {
            up_ = held_;
            held_ = false;
        }
        break;
    }
}

}  // namespace qb
