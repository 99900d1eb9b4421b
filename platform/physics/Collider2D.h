#pragma once
// Collider components. Shapes are given in the object's own space, so inside a canvas they are in
// layout units: the object's world matrix (its scale included) turns them into world units.
//
// A collider belongs to the nearest Rigidbody2D on its object or above it; with none anywhere above,
// it is a static collider that follows its transform (moved before each step). Changing a shape, the
// offset or the trigger flag takes effect at the next physics step or query.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"

class b2Body;
class b2Fixture;

namespace qb {

class PhysicsWorld;
class Rigidbody2D;

namespace detail {
struct WorldImpl;
class ShapeSink;
}  // namespace detail

enum class ColliderKind { Polygon, Box, Circle, Capsule };

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // 0..31; OverlapPoint filters by a mask of these.
    std::int32_t layer() const { return layer_; }
    void SetLayer(std::int32_t layer) { layer_ = layer; }

    virtual ColliderKind kind() const = 0;
    // The body this collider rides on (null: a static collider), as of the last physics step or query.
    Rigidbody2D* attachedRigidbody() const { return body_; }
    // Whether the collider is in the simulation now (enabled, shown, with a valid shape).
    bool IsSimulated() const;
    // Whether a world point lies inside the simulated shape.
    bool OverlapPoint(Vec2 worldPoint) const;

    // Emits the convex pieces of the shape in the space that `toSpace` maps the object's space into.
    // Fails saying what is wrong with the shape.
    virtual Status BuildShapes(const Affine& toSpace, detail::ShapeSink& out) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void MarkShapeDirty() { shapeDirty_ = true; }

private:
    friend struct detail::WorldImpl;
    bool isTrigger_ = false;
    Vec2 offset_{};
    std::int32_t layer_ = 0;

    // Owned by the physics world while registered.
    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* body_ = nullptr;
    b2Body* host_ = nullptr;  // own static body when there is no Rigidbody2D above
    std::vector<b2Fixture*> fixtures_;
    Affine placed_{};      // shape-space matrix of the current fixtures
    Affine worldSeen_{};   // world matrix of the last sync, to skip unchanged work
    float angleSeen_ = 0;  // its rotation, radians
    const GameObject* parentSeen_ = nullptr;
    std::uint64_t serial_ = 0;  // registration order; 0 while unregistered
    bool shapeDirty_ = true;
    bool reported_ = false;  // a bad shape is logged once until it changes
};

// One outline of a polygon collider, in the object's own space; any simple outline (convex or not).
struct Path2D {
    std::vector<Vec2> points;
    bool operator==(const Path2D&) const = default;
};

class PolygonCollider2D : public Collider2D {
public:
    ColliderKind kind() const override { return ColliderKind::Polygon; }
    const std::vector<Path2D>& paths() const { return paths_; }
    void SetPaths(std::vector<Path2D> paths);
    Status BuildShapes(const Affine& toSpace, detail::ShapeSink& out) const override;

private:
    std::vector<Path2D> paths_{Path2D{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}};
};

class BoxCollider2D : public Collider2D {
public:
    ColliderKind kind() const override { return ColliderKind::Box; }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    Status BuildShapes(const Affine& toSpace, detail::ShapeSink& out) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    ColliderKind kind() const override { return ColliderKind::Circle; }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Status BuildShapes(const Affine& toSpace, detail::ShapeSink& out) const override;

private:
    float radius_ = 0.5f;
};

enum class CapsuleDirection { Vertical, Horizontal };

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::array<const char*, 2> names{"Vertical", "Horizontal"};
};

// A rectangle with round ends: along `direction` it is size's length, across it size's width.
class CapsuleCollider2D : public Collider2D {
public:
    ColliderKind kind() const override { return ColliderKind::Capsule; }
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);
    Status BuildShapes(const Affine& toSpace, detail::ShapeSink& out) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

const char* KindName(ColliderKind kind);  // "polygon", "box", "circle", "capsule"

// Scene data: a path is a list of at least three [x, y] points enclosing some area.
template <>
struct ValueTraits<Path2D> {
    static constexpr const char* Name() { return "path"; }
    static Json ToJson(const Path2D& p);
    static Status FromJson(const Json& j, Path2D& out, const ValueContext& ctx);
    static void Remap(Path2D&, const CloneMap&) {}
};

}  // namespace qb
