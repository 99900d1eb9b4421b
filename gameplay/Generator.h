#pragma once
// The endless chain of food that scrolls past the character. The generator moves the container that
// holds the pooled items, appends recycled items at the chain's right end at a random angle, speeds
// the scrolling up during a run, cycles the kind of food, tints the background every 30 items and
// switches between the two falling-particle effects. Chain geometry is in layout units of the play
// field's canvas; the recycle (-5) and extend (10) lines are in world units.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsListener.h"

namespace qb {

class GameManager;
class Image;
class ParticleSystem;

class Generator : public Component {
public:
    GameManager* gameManager = nullptr;
    GameObject* generator = nullptr;  // the chain's container
    Transform* thisGenerator = nullptr;
    std::vector<GameObject*> sausages;  // the fixed pool
    GameObject* lastSausage = nullptr;  // the chain's right end
    std::int32_t random = 0;            // kind of the next item
    float timer = 0;
    float speed = 1;
    std::int32_t sausageCount = 0;
    std::int32_t minY = 0, maxY = 0;
    Vec2 _newPivot{1, 0.5f};
    Vec3 _deltaPosition{};
    std::int32_t _rand = 0;
    std::vector<Color32> colors{{117, 112, 110, 255}, {0, 142, 119, 255}, {11, 96, 147, 255},
                                {159, 100, 179, 255}, {191, 71, 77, 255}, {74, 174, 109, 255}};
    Image* background = nullptr;
    GameObject* particle1 = nullptr;
    GameObject* particle2 = nullptr;
    ParticleSystem* particle1PS = nullptr;
    ParticleSystem* particle2PS = nullptr;
    std::int32_t randomParticle = 0;

    void Play();
    void Stop();
    // Every pooled item's capsule collider whose collider is off is switched on again.
    void SwitchCollidersOn();
    void Generate();
    void SetPos(GameObject& item);
    Routine ChangeBackground();

    static const char* KindName(int kind);
    // The background's tint for a colour of the table: the colour mixed with kPastelWhite of white.
    static constexpr float kPastelWhite = 0.6f;
    static Color32 Pastel(Color32 tint);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ChangeKindAndParticles();
};

// A trigger strip ahead of the chain: whatever enters it asks the generator for the next item.
class GeneratePanel : public Component, public PhysicsListener {
public:
    Generator* generator = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    void Start() override;
};

}  // namespace qb
