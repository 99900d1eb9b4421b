#pragma once
// The beat at the end of a run and the offer that follows it. None of this changes when the game's
// state changes: the run still ends, and the offer still shows, in the frame they always did; these
// pieces only dress those moments.
//
//   HitReaction   the frame a run ends: a flash over the screen, a short shake of the field (the
//                 camera; the interface stays put) and the character's dizzy face until it flies again.
//   PanelIntro    a panel that appears swells into place and its dim fades in, instead of cutting in;
//                 its buttons keep their own guard from the moment it is shown.
//   ContinueOffer the continue panel shows the character in play (ready-made or custom) and says
//                 whether this is the free continue or the wheel's extra one.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace qb {

class GameManager;
class Image;
class Portrait;
class Text;

class HitReaction : public Component {
public:
    GameManager* gameManager = nullptr;
    Image* flash = nullptr;        // a full-screen image over everything, clear at rest
    GameObject* camera = nullptr;  // shaken about its resting place
    GameObject* dizzy = nullptr;   // laid over the character's face while the run is over
    float flashAlpha = 0.6f;       // at the hit, fading to clear over flashSeconds
    float flashSeconds = 0.3f;
    float shakeAmount = 0.05f;  // world units at the hit, dying away over shakeSeconds
    float shakeSeconds = 0.35f;
    float faceHeight = 92;  // layout units of the dizzy face over a character of faceOf height
    float faceOf = 84;

    // The shake's offset `elapsed` seconds after the hit, in world units (zero from shakeSeconds on).
    Vec2 ShakeAt(float elapsed) const;

protected:
    void LateUpdate() override;

private:
    void FollowCharacter();
    int statusSeen_ = 0;
    double hitAt_ = -1;  // unscaled seconds; -1: no reaction running
    Vec3 cameraRest_{};
};

class PanelIntro : public Component {
public:
    Image* dim = nullptr;            // fades in from clear to its own alpha
    std::vector<GameObject*> parts;  // swell about the panel's centre
    float fromScale = 0.72f;
    float seconds = 0.3f;

    // The parts' scale `elapsed` seconds after the panel appeared: up past 1 a little, then settled.
    static float ScaleAt(float elapsed, float from, float seconds);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(float elapsed);
    bool restKept_ = false;
    std::vector<Vec3> restPositions_;
    std::vector<Vec3> restScales_;
    float dimAlpha_ = 1;
    double shownAt_ = -1;  // unscaled seconds; -1: settled
};

class ContinueOffer : public Component {
public:
    GameManager* gameManager = nullptr;
    Portrait* portrait = nullptr;
    Text* hint = nullptr;
    std::string freeHint = "One free continue!";
    std::string extraHint = "Extra life from the wheel!";

protected:
    void OnEnable() override;
};

}  // namespace qb
