#pragma once
// The home screen's attract motion (pulsing buttons, the breathing character, falling dots) comes to
// rest while nobody plays, so that a home screen left alone draws nothing and the window loop sleeps:
// `restAfter` seconds after the screen shows or after the last input (pointer moved, pressed or
// released, a key) FrameTime::attractSpeed eases down to 0 over `easeSeconds`, and the next input
// eases it back up as fast. Lives on the home screen's menu: hidden (a run, a countdown) everything
// plays at full speed at once.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class AttractRest : public Component {
public:
    float restAfter = 4;       // seconds without input before the motion settles
    float easeSeconds = 1.2f;  // from full speed to rest, and back

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    double lastInput_ = 0;  // unscaled seconds
    Vec2 lastPointer_{};
};

}  // namespace qb
