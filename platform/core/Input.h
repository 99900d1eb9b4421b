#pragma once
// The primary pointer (mouse button or first touch) as the game sees it in one frame. Backends and the
// automation console queue events; the engine applies them at the input step, one change per frame,
// so a press and a release that arrive together still show as "went down" in one frame and "went up"
// in the next. The user interface never swallows this state: a tap on a button is still a tap here.
#include <cstddef>
#include <deque>

#include "platform/core/Math.h"

namespace qb {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind;
    Vec2 position;  // screen pixels, lower-left origin
};

class Input {
public:
    bool GetMouseButtonDown() const { return down_; }  // went down in this frame
    bool GetMouseButton() const { return held_; }      // is held
    bool GetMouseButtonUp() const { return up_; }      // went up in this frame
    Vec2 mousePosition() const { return position_; }

    void Queue(PointerEvent e) { queue_.push_back(e); }
    bool HasQueued() const { return !queue_.empty(); }

    // Called once per frame by the engine's input step: clears the edges, then applies queued moves
    // and at most one press or release.
    void BeginFrame();

private:
    std::deque<PointerEvent> queue_;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{};
};

}  // namespace qb
