#pragma once
// The primary pointer (mouse button or first touch) as the game sees it in one frame. Backends and the
// automation console queue events; the engine applies them at the input step, one change per frame,
// so a press and a release that arrive together still show as "went down" in one frame and "went up"
// in the next. The user interface never swallows this state: a tap on a button is still a tap here.
//
// Keys and gamepad buttons arrive the same way, by what they mean to the game rather than by scan
// code; every key queued before the input step shows as "went down" in that one frame.
//
// The mouse wheel and a touchpad's two-finger scroll add up between input steps and show as one
// scroll amount in the next frame, in wheel notches (fractions from a touchpad): y above 0 is away
// from the player (scroll up), x above 0 to the right.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace qb {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind;
    Vec2 position;  // screen pixels, lower-left origin
};

// The keys and gamepad buttons the game listens to (Window.cpp maps the devices onto these).
enum class Key : std::uint8_t { Space, Up, W, Enter, Escape, P, PadA, PadB, PadStart, Count };

// "space", "up", "w", "enter", "escape", "p", "pad-a", "pad-b", "pad-start" (the console's names).
std::optional<Key> KeyFromName(std::string_view name);

class Input {
public:
    bool GetMouseButtonDown() const { return down_; }  // went down in this frame
    bool GetMouseButton() const { return held_; }      // is held
    bool GetMouseButtonUp() const { return up_; }      // went up in this frame
    Vec2 mousePosition() const { return position_; }

    void Queue(PointerEvent e) { queue_.push_back(e); }
    bool HasQueued() const { return !queue_.empty() || queuedKeys_ != 0 || queuedScroll_ != Vec2{}; }

    Vec2 mouseScrollDelta() const { return scroll_; }  // notches scrolled in this frame
    void QueueScroll(Vec2 notches) { queuedScroll_ = queuedScroll_ + notches; }

    bool GetKeyDown(Key key) const { return (keysDown_ & Bit(key)) != 0; }  // went down in this frame
    bool AnyKeyDown() const { return keysDown_ != 0; }
    void QueueKey(Key key) { queuedKeys_ |= Bit(key); }

    // Called once per frame by the engine's input step: clears the edges, then applies queued moves
    // and at most one press or release.
    void BeginFrame();

private:
    static constexpr std::uint32_t Bit(Key key) { return 1u << static_cast<unsigned>(key); }
    std::deque<PointerEvent> queue_;
    std::uint32_t queuedKeys_ = 0, keysDown_ = 0;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{};
    Vec2 scroll_{}, queuedScroll_{};
};

}  // namespace qb
