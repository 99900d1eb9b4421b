#pragma once
// What a driver sees of the play field in one frame: the character's height and vertical speed, and
// the food chain as capsules in world units. The chain scrolls left, so "later" is the same as
// looking further right: Floor() takes how far the chain will have moved by then.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace qb {
class GameManager;
class GameObject;
class Generator;
class Rigidbody2D;
class Scene;
}  // namespace qb

namespace qb::bench {

// One food item's collider: the segment between its end circles, and their radius (world units).
struct FoodCapsule {
    Vec2 from, to;
    float radius = 0;
};

struct FieldView {
    bool playing = false;
    float x = 0, y = 0;  // the character's centre, world units
    float vy = 0;        // world units per second, up
    float radius = 0;    // the character's collision radius, world units
    float gravity = 0;   // world units per second squared pulling it down (gravity scale included)
    float drag = 0;      // the body's linear damping per second
    float scroll = 0;    // world units per second the chain moves left
    float bandTop = 0, bandBottom = 0;
    std::vector<FoodCapsule> chain;  // enabled colliders of shown items

    // The lowest height the character's centre may take at its own x without touching the chain,
    // once the chain has moved `shift` world units further left; bandBottom where nothing is below.
    float Floor(float shift) const;
    // The highest Floor() over shifts 0..`ahead`, in `steps` even steps.
    float FloorAhead(float ahead, int steps) const;
};

// Finds the game's objects once and reads a FieldView each frame without allocating.
class FieldReader {
public:
    explicit FieldReader(Scene& scene);
    bool ok() const { return manager_ != nullptr && generator_ != nullptr && body_ != nullptr; }

    const FieldView& Read();
    GameManager& manager() const { return *manager_; }
    Generator& generator() const { return *generator_; }
    Rigidbody2D& body() const { return *body_; }
    // World x of the chain's right end (where new items are appended).
    float ChainEndX() const;

private:
    GameManager* manager_ = nullptr;
    Generator* generator_ = nullptr;
    Rigidbody2D* body_ = nullptr;
    GameObject* character_ = nullptr;
    float gravityY_ = 0;
    float lastContainerX_ = 0;
    FieldView view_;
};

}  // namespace qb::bench
