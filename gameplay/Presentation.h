#pragma once
// Small pieces of presentation around the run: the live score label at the top of the screen and a
// close control for simple panels.
#include "platform/core/Component.h"

namespace qb {

class Score;
class GameManager;
class Text;

// Shows the run's points while a run is on screen; empty on the home screen. Every point makes the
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

// Hides its own object; bound to a panel's close button.
class PanelCloser : public Component {
public:
    void Close();
};

}  // namespace qb
