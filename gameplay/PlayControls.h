#pragma once
// Desktop play around the run: keys and gamepad, the pause panel with its 3-2-1, the countdown to
// the release after a continue, and the best score on the result panel.
//
// Keys (Input's Key): Space, Up, W and pad A tap the character, or start a run from the home
// screen; Enter presses the first shown entry of `defaultButtons`; Escape and pad B press the first
// shown entry of `closeButtons`, else pause a run (or resume a paused one); P and pad Start pause
// and resume. A run also pauses when the window loses the focus.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"

namespace qb {

class GameManager;
class Score;
class Text;

// Space, Up, W or pad A went down in this frame: a tap on the character.
bool FlapKeyDown(const Input& input);

class PlayControls : public Component {
public:
    static constexpr float kResumeCount = 3;  // seconds of 3-2-1 before a resumed run moves

    GameManager* gameManager = nullptr;  // on the same object when left empty
    GameObject* startButton = nullptr;   // the home screen's start control
    GameObject* pausePanel = nullptr;
    Text* resumeCount = nullptr;              // shows 3, 2, 1 over the frozen field
    std::vector<GameObject*> defaultButtons;  // Enter, in order of precedence
    std::vector<GameObject*> closeButtons;    // Escape, in order of precedence
    // Panels that stand still: while one is shown outside a run, or the run is paused, the game asks
    // the window for its low frame rate.
    std::vector<GameObject*> stillPanels;
    double resumeAt = -1;  // unscaled seconds at which the field moves again; -1: none

    void Pause();
    void Resume();  // the pause panel's resume: hides it and counts 3-2-1
    void GoHome();  // the pause panel's home: ends the pause and returns home

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool Still() const;
    void Unfreeze();
    bool PressFirstShown(const std::vector<GameObject*>& buttons);
    void Tap();
    bool Frozen() const;
    float scaleBefore_ = 1;
};

// A bar over the character that empties from an accepted continue until the character is released.
class HoldCountdown : public Component {
public:
    GameManager* gameManager = nullptr;
    GameObject* fill = nullptr;  // its width shrinks with the time left
    float width = 100;           // layout units of a full bar
    Vec2 offset{0, 70};          // layout units from the character's position

protected:
    void LateUpdate() override;
};

// The result panel's best score with a "new best" mark when the run beat the best it started with.
// Lives on an object that stays shown (the controller's), and fills the panel as it appears.
class ResultBest : public Component {
public:
    Score* score = nullptr;
    GameManager* gameManager = nullptr;
    GameObject* panel = nullptr;
    Text* bestText = nullptr;
    GameObject* newBestMark = nullptr;

protected:
    void Update() override;

private:
    std::int32_t bestBeforeRun_ = 0;
    bool panelShown_ = false;
};

}  // namespace qb
