#pragma once
// The character. It never moves sideways: a tap gives it an upward speed of 3 world units per
// second, gravity pulls it down, and leaving the band of world heights -4.5..4.5 or touching a
// sausage ends the run. A companion object follows it while it is shown.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsListener.h"

namespace qb {

class GameManager;
class Rigidbody2D;
class AudioSource;
class Animator;

class Player : public Component, public PhysicsListener {
public:
    GameObject* gameManager = nullptr;
    GameManager* gameManagerScript = nullptr;
    Rigidbody2D* rb = nullptr;
    AudioSource* source = nullptr;
    std::int32_t updateCount = 0;
    std::vector<GameObject*> forPlayers;
    std::int32_t selectedId = 0;
    Animator* globalAnimator = nullptr;

    void AIJump();
    void SetPos();
    void OnCollisionEnter2D(const Collision2D& collision) override;

    static constexpr float kJumpSpeed = 3;   // world units per second, straight up
    static constexpr float kBandTop = 4.5f;  // world units
    static constexpr float kTapDepth = 10;   // the tap's world point lies this far before the camera

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FindGameManager();
    void Jump();
    void EndRun();
};

// The bot sensor on the character's third child: a sausage entering it makes the character jump.
class AI : public Component, public PhysicsListener {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

// Every polygon collider of a character becomes solid or a trigger.
void SetPolygonTriggers(GameObject& character, bool trigger);

}  // namespace qb
