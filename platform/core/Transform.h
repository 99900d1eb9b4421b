#pragma once
// Placement of a scene object: local position (with z), rotation about z in degrees and scale,
// relative to the parent's placement. World values are derived through the parent chain.
#include "platform/core/Math.h"

namespace qb {

class GameObject;
class RectTransform;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    virtual ~Transform() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    virtual RectTransform* AsRect() { return nullptr; }

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localDegrees_; }  // degrees about z
    void SetLocalRotation(float degrees) { localDegrees_ = degrees; }
    Quat localQuat() const { return Quat::FromDegrees(localDegrees_); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees about z
    void SetRotation(float worldDegrees);
    Quat quat() const { return Quat::FromDegrees(rotation()); }
    Vec3 lossyScale() const;

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

    // Moves by `delta` world units: along the object's own rotated axes (Self) or the world axes.
    void Translate(Vec3 delta, Space space = Space::Self);

    // Re-parents; keepWorld keeps the world placement (the local values are recomputed).
    void SetParent(Transform* parent, bool keepWorld = true);

protected:
    GameObject* owner_;
    Vec3 localPosition_{};
    float localDegrees_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace qb
