#pragma once
// Desktop play around the run: keys and gamepad, the pause panel with its 3-2-1, the countdown to
// the release after a continue, and the best score on the result panel.
//
// Keys (Input's Key) go to the topmost open panel (KeyPanel.h): the home screen's Start, the button
// of whatever panel lies over it, the pause panel's resume. With no panel open, in a run, Space, Up,
// W and pad A tap the character (it reads them itself) and Escape, pad B, P and pad Start pause; P
// and pad Start also resume from the pause panel. A run also pauses when the window loses the focus.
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
    GameObject* pausePanel = nullptr;
    Text* resumeCount = nullptr;  // shows 3, 2, 1 over the frozen field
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
    void RouteKeys(const Input& input, bool playing);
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
// Lives on an object that stays shown (the controller's). The game over fills the panel as it shows
// it, before the screenshot is taken; a panel shown some other way is filled in its first frame.
class ResultBest : public Component {
public:
    Score* score = nullptr;
    GameManager* gameManager = nullptr;
    GameObject* panel = nullptr;
    Text* bestText = nullptr;
    GameObject* newBestMark = nullptr;

    void Fill();

protected:
    void Update() override;

private:
    bool panelShown_ = false;
};

}  // namespace qb
