#pragma once
// Small pieces of presentation around the run: the live score label at the top of the screen and a
// close control for simple panels.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class Score;
class GameManager;
class Text;

// Shows the run's points while a run is on screen; empty on the home screen and while a run is paused
// (its 3-2-1 stands alone). Every point makes the
// number pop: it swells to `popScale` at once and eases back over `popSeconds`.
class ScoreLabel : public Component {
public:
    Score* score = nullptr;
    GameManager* gameManager = nullptr;
    float popScale = 1.28f;
    float popSeconds = 0.3f;

    // The label's scale `elapsed` seconds after a point: up within the first tenth, then eased back.
    static float PopScaleAt(float elapsed, float peak, float seconds);

protected:
    void LateUpdate() override;

private:
    std::int32_t shown_ = -1;
    double poppedAt_ = -1;  // scaled seconds of the last point; -1: at rest
};

// "Tap to fly!" over the character from Start until its first tap, bobbing gently; its text is off
// otherwise. Lives in the play field, beside the characters.
class TapHint : public Component {
public:
    GameManager* gameManager = nullptr;
    Vec2 offset{0, 120};  // layout units from the character's place
    float bob = 8;        // layout units up and down, once a second

protected:
    void LateUpdate() override;
};

// Hides its own object; bound to a panel's close button.
class PanelCloser : public Component {
public:
    void Close();
};

}  // namespace qb
