/*
 * Turns the live scene into the plain numbers of a FieldView and works out how high the chain
 * reaches under the character. FieldReader looks up the objects and fixed values once, in its
 * constructor; Read() and ChainEndX() follow those pointers unchecked, so ok() must hold first.
 * Read() derives the scroll rate from the container position it stored on the previous call, so it
 * depends on being called frame by frame. Floor() needs only the copied capsules, and FloorAhead()
 * repeats it over several shifts.
 */
#include "bench/game/FieldView.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "gameplay/Generator.h"
#include "gameplay/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace qb::bench {
namespace {

constexpr int kSegmentSamples = 12;  // points along a capsule's segment; plenty at these sizes

// The character's collision radius: the farthest point of its outlines, in world units.
float CharacterRadius(const GameObject& character) {
    float farthest = 0;
    if (auto* polygon = character.GetComponent<PolygonCollider2D>()) {
        for (const Path2D& path : polygon->paths()) {
            for (Vec2 p : path.points) farthest = std::max(farthest, p.Length());
        }
    }
    // Outline points are in the collider's own space; the y scale stands for both axes. Without a
    // polygon collider the result is 0.
    return farthest * character.transform().lossyScale().y;
}

}  // namespace

float FieldView::Floor(float shift) const {
    float floor = bandBottom;
    for (const FoodCapsule& c : chain) {
        // Adding both radii lets the character be treated as a point. With reach 0.8, a sample at
        // height 1 straight below gives 1.8, and one 0.48 to the side gives 1 + sqrt(0.64 -
        // 0.2304) = 1.64.
        const float reach = c.radius + radius;
        const Vec2 from{c.from.x - shift, c.from.y}, to{c.to.x - shift, c.to.y};
        if (std::max(from.x, to.x) < x - reach || std::min(from.x, to.x) > x + reach) continue;
        for (int i = 0; i <= kSegmentSamples; ++i) {
            const float t = static_cast<float>(i) / kSegmentSamples;
            const Vec2 p = from + (to - from) * t;
            const float dx = p.x - x;
            // Also keeps the value under the root below positive.
            if (std::abs(dx) >= reach) continue;
            floor = std::max(floor, p.y + std::sqrt(reach * reach - dx * dx));
        }
    }
    return floor;
}

// With ahead 2 and steps 4 the shifts tried are 0, 0.5, 1, 1.5 and 2. A peak between two steps can
// be missed, so steps sets the precision.
float FieldView::FloorAhead(float ahead, int steps) const {
    float highest = Floor(0);
    for (int i = 1; i <= steps; ++i)
        highest = std::max(highest, Floor(ahead * static_cast<float>(i) / static_cast<float>(steps)));
    return highest;
}

FieldReader::FieldReader(Scene& scene) {
    if (GameObject* manager = scene.Find("GameManager")) {
        manager_ = manager->GetComponent<GameManager>();
        generator_ = manager->GetComponent<Generator>();
    }
    if (manager_ != nullptr) character_ = manager_->player;
    if (character_ != nullptr) body_ = character_->GetComponent<Rigidbody2D>();
    if (!ok()) return;
    if (auto* physics = scene.engine().Service<PhysicsWorld>()) gravityY_ = physics->gravity().y;
    view_.radius = CharacterRadius(*character_);
    view_.bandTop = Player::kBandTop;
    view_.bandBottom = -Player::kBandTop;
    view_.chain.reserve(generator_->sausages.size());
}

const FieldView& FieldReader::Read() {
    FieldView& v = view_;
    v.playing = manager_->gameStatus == GameManager::kPlaying;
    const Vec3 p = character_->transform().position();
    v.x = p.x;
    v.y = p.y;
    v.vy = body_->bodyType() == RigidbodyType2D::Dynamic && body_->simulated() ? body_->velocity().y : 0;
    // World gravity points down as a negative y, so the sign is turned: -9.81 at scale 2 gives
    // 19.62.
    v.gravity = -gravityY_ * body_->gravityScale();
    v.drag = body_->drag();
    // The chain's container moves left once a frame while playing; its rate is what the driver needs.
    const float containerX = generator_->generator != nullptr ? generator_->generator->transform().position().x : 0;
    const float dt = character_->scene().engine().time().deltaTime;
    // Moving from 3.00 to 2.95 in 1/60 s gives 3 units per second. An unchanged position keeps the
    // old rate, so a second read within one frame does not zero it.
    if (dt > 0 && containerX != lastContainerX_) v.scroll = (lastContainerX_ - containerX) / dt;
    if (!v.playing) v.scroll = 0;
    // Stored even when not playing, so the first playing frame is not measured against a stale
    // position.
    lastContainerX_ = containerX;
    // Keeps the capacity, so refilling allocates only if the chain outgrows it.
    v.chain.clear();
    for (GameObject* item : generator_->sausages) {
        if (item == nullptr || !item->activeInHierarchy()) continue;
        auto* capsule = item->GetComponent<CapsuleCollider2D>();
        if (capsule == nullptr || !capsule->enabled() || capsule->isTrigger()) continue;
        // Capsule shapes are in the item's own (layout) space; its world matrix scales and turns them.
        const Vec2 size = capsule->size();
        const bool across = capsule->direction() == CapsuleDirection::Horizontal;
        // Half the distance between the end circles' centres: a vertical 1 x 3 capsule gives (3 -
        // 1) / 2 = 1, with radius 0.5. A negative result is clamped to 0 below, which leaves a
        // circle.
        const float half = (across ? size.x - size.y : size.y - size.x) / 2;
        const Vec2 axis = across ? Vec2{std::max(half, 0.0f), 0} : Vec2{0, std::max(half, 0.0f)};
        const Transform& t = item->transform();
        const Vec3 from = t.TransformPoint(Vec3{capsule->offset() - axis});
        const Vec3 to = t.TransformPoint(Vec3{capsule->offset() + axis});
        const float r = (across ? size.y : size.x) / 2 * std::abs(t.lossyScale().y);
        v.chain.push_back({from.xy(), to.xy(), r});
    }
    return v;
}

float FieldReader::ChainEndX() const {
    return generator_->lastSausage != nullptr ? generator_->lastSausage->transform().position().x : 0;
}

}  // namespace qb::bench
