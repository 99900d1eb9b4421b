/*
 * Derives world position, rotation and scale from local values by walking up the parents on each
 * call; nothing is cached here.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace qb {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p == nullptr ? nullptr : &p->transform();
}

Affine Transform::LocalMatrix() const { return Affine::Compose(localPosition(), localDegrees_, localScale_); }

Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p == nullptr ? localPosition() : p->WorldMatrix().Apply(localPosition());
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p == nullptr ? world : p->WorldMatrix().Inverse().Apply(world));
}

float Transform::rotation() const {
    float deg = localDegrees_;
    // Angles are summed without wrapping: 270 under a parent at 180 gives 450.
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) deg += p->localDegrees_;
    return deg;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    // With parents adding up to 50, asking for 90 stores 40.
    localDegrees_ = p == nullptr ? worldDegrees : worldDegrees - p->rotation();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies scales only, so the skew from a rotated child under an unevenly scaled parent is
    // not reflected.
    for (const Transform* p = parent(); p != nullptr; p = p->parent()) s = s.Scale(p->localScale_);
    return s;
}

void Transform::Translate(Vec3 delta, Space space) {
    if (space == Space::Self) {
        // Only direction follows the object; its scale does not stretch the step, and z passes
        // unchanged.
        const Vec2 d = Rotate(delta.xy(), rotation());
        delta = {d.x, d.y, delta.z};
    }
    SetPosition(position() + delta);
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    owner_->SetParent(newParent == nullptr ? nullptr : &newParent->gameObject(), keepWorld);
}

}  // namespace qb
