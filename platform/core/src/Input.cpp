#include "platform/core/Input.h"

namespace qb {

void Input::BeginFrame() {
    down_ = false;
    up_ = false;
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
