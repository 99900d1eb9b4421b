#pragma once
// Small pieces of presentation around the run: the live score label at the top of the screen and a
// close control for simple panels.
#include "platform/core/Component.h"
#include <vector>

#include "platform/core/Math.h"

namespace qb {

class Score;
class GameManager;
class Text;
class Camera;
class Image;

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

// The window's bands beside the game (the camera's clear colour) wear the sky's tint and dim with
// the panels' dim layers, so they never stand out as a frame of another colour.
class BandTint : public Component {
public:
    Camera* camera = nullptr;
    Image* background = nullptr;  // the sky, whose tint the bands take
    std::vector<Image*> dims;     // a panel's dim layer: shown, it darkens the bands as it does the game

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Color sky_{};  // the camera's own colour, before any tint
};

// Hides its own object; bound to a panel's close button.
class PanelCloser : public Component {
public:
    void Close();
};

}  // namespace qb
