#pragma once
// Small pieces of presentation around the run: the live score label at the top of the screen and a
// close control for simple panels.
#include "platform/core/Component.h"

namespace qb {

class Score;
class GameManager;
class Text;

// Shows the run's points while a run is on screen; empty on the home screen.
class ScoreLabel : public Component {
public:
    Score* score = nullptr;
    GameManager* gameManager = nullptr;

protected:
    void LateUpdate() override;

private:
    std::int32_t shown_ = -1;
};

// Hides its own object; bound to a panel's close button.
class PanelCloser : public Component {
public:
    void Close();
};

}  // namespace qb
