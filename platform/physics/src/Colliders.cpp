// Collider components: their settings, their shapes as convex pieces, their registration.
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/src/WorldImpl.h"

namespace qb {

namespace {
PhysicsWorld* FindWorld(const Component& c) { return c.engine().Service<PhysicsWorld>(); }

// Places a 2D point with the full matrix, translation included, by passing it through as a Vec3
// and dropping z again.
Vec2 Apply(const Affine& m, Vec2 p) { return m.Apply(Vec3{p}).xy(); }

// Built by appending: GCC 12 warns wrongly (-Wrestrict) on chains of operator+ with literals.
std::string Prefixed(std::string prefix, const std::string& problem) {
    prefix.append(problem);
    return prefix;
}

// The index counts from zero, so a problem in the first path reads "path 0: ...".
std::string PathPrefix(std::size_t index) {
    std::string out = "path ";
    out.append(std::to_string(index));
    out.append(": ");
    return out;
}

// A zero vector comes back as zero instead of being divided by its zero length.
Vec2 Normalized(Vec2 v) {
    const float len = v.Length();
    return len > 0 ? v / len : Vec2{};
}
}  // namespace

// ---- Collider2D ---------------------------------------------------------------------------------

void Collider2D::SetIsTrigger(bool trigger) {
    // An unchanged value returns early, so setting the same flag every frame does not cause a
    // rebuild of the shape.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    MarkShapeDirty();
}

// A collider without fixtures has no shape in the world. Otherwise the first fixture answers for
// all of them, since it leads to the body that carries the collider.
bool Collider2D::IsSimulated() const {
    if (fixtures_.empty()) return false;
    const b2Body* b = fixtures_.front()->GetBody();
    return b->IsEnabled();
}

// Tests the fixtures where the simulation has them now. Unlike PhysicsWorld::OverlapPoint it does
// not sync first, so a transform moved since the last sync is not seen yet.
bool Collider2D::OverlapPoint(Vec2 p) const {
    if (!IsSimulated()) return false;
    for (const b2Fixture* f : fixtures_) {
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    }
    return false;
}

// Registers with the engine's world if there is one. Without a world the collider stays inert, and
// world_ remains null so that OnDisable has nothing to undo.
void Collider2D::OnEnable() {
    world_ = FindWorld(*this);
    if (world_ != nullptr) world_->impl().Add(*this);
}

// Clearing world_ makes a second call harmless, which OnDestroy relies on when the component was
// already disabled. DetachAll clears it too, so a collider that outlives its registration does not
// reach back into the world.
void Collider2D::OnDisable() {
    if (world_ != nullptr) world_->impl().Remove(*this);
    world_ = nullptr;
}

void Collider2D::OnDestroy() { OnDisable(); }

const char* KindName(ColliderKind kind) {
    switch (kind) {
        case ColliderKind::Polygon: return "polygon";
        case ColliderKind::Box: return "box";
        case ColliderKind::Circle: return "circle";
        case ColliderKind::Capsule: return "capsule";
    }
    // Reached only by a value outside the enumerators.
    return "polygon";
}

// ---- shapes -------------------------------------------------------------------------------------

void PolygonCollider2D::SetPaths(std::vector<Path2D> paths) {
    // The paths are not compared with the old ones, so every call marks the shape dirty, even with
    // equal points.
    paths_ = std::move(paths);
    MarkShapeDirty();
}

// Hands each path to the sink as its own outline and stops at the first one that fails. Outlines
// of earlier paths are already in the sink by then, so after an error its content is incomplete.
Status PolygonCollider2D::BuildShapes(const Affine& m, detail::ShapeSink& out) const {
    if (paths_.empty()) return Error{"no path"};
    Vec2 placed[256];
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const auto& pts = paths_[i].points;
        // Must come before the copy below, because `placed` is a fixed array of 256 points.
        if (pts.size() > 256) return Error{Prefixed(PathPrefix(i), "more than 256 points")};
        // The offset is added before the matrix, so it turns and scales with the object.
        for (std::size_t k = 0; k < pts.size(); ++k) placed[k] = Apply(m, pts[k] + offset());
        if (auto err = out.AddOutline(placed, static_cast<int>(pts.size())); !err)
            return Error{Prefixed(PathPrefix(i), err.ErrorText())};
    }
    return {};
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    MarkShapeDirty();
}

Status BoxCollider2D::BuildShapes(const Affine& m, detail::ShapeSink& out) const {
    // A size of (2, 4) gives h = (1, 2) and, with no offset, corners from (-1, -2) to (1, 2). Each
    // corner goes through the matrix by itself, so rotation and uneven scale both show in the
    // outline.
    const Vec2 h = size_ / 2, o = offset();
    const Vec2 corners[4] = {Apply(m, o + Vec2{-h.x, -h.y}), Apply(m, o + Vec2{h.x, -h.y}),
                             Apply(m, o + Vec2{h.x, h.y}), Apply(m, o + Vec2{-h.x, h.y})};
    if (auto err = out.AddOutline(corners, 4); !err) return Error{Prefixed("box: ", err.ErrorText())};
    return {};
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    MarkShapeDirty();
}

Status CircleCollider2D::BuildShapes(const Affine& m, detail::ShapeSink& out) const {
    const Vec2 scale = m.AxisScale();
    // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under a scale
    // of (2, 3) becomes 1.5.
    return out.AddCircle(Apply(m, offset()), radius_ * std::max(scale.x, scale.y));
}

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection direction) {
    if (direction == direction_) return;
    direction_ = direction;
    MarkShapeDirty();
}

Status CapsuleCollider2D::BuildShapes(const Affine& m, detail::ShapeSink& out) const {
    // Worked out in scaled units: `along` is the capsule's axis, the round ends have half its width.
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const Vec2 axisLocal = vertical ? Vec2{0, 1} : Vec2{1, 0};
    const Vec2 acrossLocal = vertical ? Vec2{1, 0} : Vec2{0, 1};
    const Vec2 along = m.ApplyVector(axisLocal), across = m.ApplyVector(acrossLocal);
    // Sizes are taken as absolute values and stretched by the scaled axes. A vertical capsule of
    // size (1, 3) at scale 1 has length 3 and width 1, hence radius 0.5 and half 1.
    const float length = std::fabs(vertical ? size_.y : size_.x) * along.Length();
    const float width = std::fabs(vertical ? size_.x : size_.y) * across.Length();
    // Written as negated comparisons so that NaN is refused along with zero.
    if (!(length > 0) || !(width > 0)) return Error{"capsule of zero size"};
    // Taking the smaller extent keeps `half` from going negative. A vertical capsule of size (4,
    // 2) gets radius 1 and half 0, and so ends up as a circle.
    const float radius = std::min(width, length) / 2;
    const float half = length / 2 - radius;  // half of the straight part
    const Vec2 center = Apply(m, offset());
    const Vec2 u = Normalized(along);
    // The direction is `u` turned a quarter counter-clockwise, not the transformed across axis, so
    // the sides stay square to the axis even if the matrix skews.
    const Vec2 v = Vec2{-u.y, u.x};
    // With almost no straight part the two ends coincide, and a plain circle is both simpler and
    // exact.
    if (half <= 0.0025f) return out.AddCircle(center, radius);
    // One eight-sided piece: the flat sides exact, each round end drawn through four points whose
    // outline stays within 7% of the true radius. One piece means one broad-phase entry per item,
    // which is what keeps a scrolling pool of capsules cheap.
    constexpr float kSin30 = 0.5f, kCos30 = 0.8660254f, kOut = 1.072f;
    const Vec2 right = center + u * half, left = center - u * half;
    const float r = radius * kOut;
    // Runs counter-clockwise, first around the `right` end and then around the `left`. For radius
    // 0.5, r is 0.536 and the flat tip lies 0.464 beyond the end's centre, while the corners stick
    // out to 0.536.
    const Vec2 outline[8] = {right - v * radius,
                             right + u * (r * kCos30) - v * (r * kSin30),
                             right + u * (r * kCos30) + v * (r * kSin30),
                             right + v * radius,
                             left + v * radius,
                             left - u * (r * kCos30) + v * (r * kSin30),
                             left - u * (r * kCos30) - v * (r * kSin30),
                             left - v * radius};
    if (auto err = out.AddOutline(outline, 8); !err) return Error{Prefixed("capsule: ", err.ErrorText())};
    return {};
}

// ---- scene data ---------------------------------------------------------------------------------

Json ValueTraits<Path2D>::ToJson(const Path2D& p) {
    Json out = Json::array();
    for (Vec2 v : p.points) out.push_back(Json::array({v.x, v.y}));
    return out;
}

// Parses into a local list and moves it to `out` only after every check has passed, so a failed
// read leaves the old path untouched.
Status ValueTraits<Path2D>::FromJson(const Json& j, Path2D& out, const ValueContext& ctx) {
    if (!j.is_array()) return Error{Prefixed("expected a list of [x, y] points, got ", DescribeJson(j))};
    std::vector<Vec2> pts(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (auto err = ValueTraits<Vec2>::FromJson(j[i], pts[i], ctx); !err)
            return Error{Prefixed(Prefixed("point ", std::to_string(i)), Prefixed(": ", err.ErrorText()))};
    }
    if (pts.size() < 3) return Error{Prefixed("a path needs at least three points, got ", std::to_string(pts.size()))};
    // Has to precede the area test: with a NaN the comparison there would be false and the path
    // would be accepted.
    for (Vec2 v : pts) {
        if (!detail::IsFinite(v)) return Error{"a path point is not a finite number"};
    }
    // The absolute value accepts either winding. Points on one line, such as (0, 0), (1, 1), (2,
    // 2), have area 0 and are refused.
    if (std::fabs(detail::SignedArea(pts.data(), static_cast<int>(pts.size()))) < 1e-12f)
        return Error{"the path encloses no area"};
    out.points = std::move(pts);
    return {};
}

}  // namespace qb
