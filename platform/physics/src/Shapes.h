#pragma once
// Geometry between collider settings and Box2D: convex pieces in a body's space, with the checks that
// keep degenerate or non-finite shapes away from Box2D (which would assert on them).
#include <string>
#include <vector>

#include "platform/core/Result.h"

#include "platform/core/Math.h"

namespace qb::detail {

constexpr int kMaxPieceVertices = 8;  // Box2D's polygon limit

struct ConvexPiece {
    bool circle = false;
    int count = 0;  // polygon vertices, counter-clockwise
    Vec2 points[kMaxPieceVertices]{};
    Vec2 center{};  // circle
    float radius = 0;
};

// Collects pieces; colliders emit into it, the world turns them into fixtures.
class ShapeSink {
public:
    explicit ShapeSink(std::vector<ConvexPiece>& pieces) : pieces_(&pieces) { pieces_->clear(); }
    // Fails saying why the outline cannot be simulated. Any simple outline; concave ones are split.
    Status AddOutline(const Vec2* points, int count);
    Status AddCircle(Vec2 center, float radius);
    std::size_t size() const { return pieces_->size(); }

private:
    Status AddConvex(const Vec2* points, int count);
    std::vector<ConvexPiece>* pieces_;
};

bool IsFinite(Vec2 v);
bool IsFinite(const Affine& m);
float SignedArea(const Vec2* points, int count);
// The linear part of `m` is collapsed (a scale of zero somewhere above, or non-finite).
bool IsCollapsed(const Affine& m);

}  // namespace qb::detail
