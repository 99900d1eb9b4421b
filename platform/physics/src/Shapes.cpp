/*
 * Turns circles and outlines into convex pieces that Box2D can take, or says why it cannot.
 * AddOutline welds close points, makes the order counter-clockwise and drops collinear points; a
 * convex result goes to AddConvex whole or as a fan, a concave one is clipped into triangles.
 * Pieces land in the vector given to the sink, and those added before an error stay there, so the
 * vector counts only when the returned Status is good.
 */
#include "platform/physics/src/Shapes.h"

#include <algorithm>
#include <cmath>

namespace qb::detail {
namespace {

// Box2D merges points closer than half its linear slop (0.005 world units) and rejects pieces whose
// area is not clearly above zero; we apply the same rules first so that it never has to.
constexpr float kWeldDistance = 0.0025f;
constexpr float kMinArea = 1e-6f;
constexpr int kMaxOutline = 256;  // points per outline; longer outlines are refused, not truncated

// Twice the signed area of o, a, b, positive for a left turn: (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
float DistanceSquared(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool IsFinite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool IsCollapsed(const Affine& m) {
    // Tested first because a NaN determinant would fail the comparison below and pass as usable.
    // The limit matches a uniform scale of 1e-6; mirrored matrices pass thanks to fabs.
    if (!IsFinite(m)) return true;
    const float det = m.a * m.d - m.b * m.c;
    return std::fabs(det) < 1e-12f;
}

float SignedArea(const Vec2* p, int n) {
    float twice = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

Status ShapeSink::AddCircle(Vec2 center, float radius) {
    if (!IsFinite(center) || !std::isfinite(radius)) return Error{"non-finite circle"};
    if (radius <= kWeldDistance) return Error{"circle of zero radius"};
    ConvexPiece piece;
    piece.circle = true;
    piece.center = center;
    piece.radius = radius;
    pieces_->push_back(piece);
    return {};
}

// The caller passes points in convex, counter-clockwise order; clockwise ones give a negative area
// and are refused. Each point is compared with all kept ones, and welding may leave too few.
Status ShapeSink::AddConvex(const Vec2* p, int n) {
    if (n < 3 || n > kMaxPieceVertices) return Error{"a piece needs 3 to 8 points"};
    ConvexPiece piece;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int j = 0; j < piece.count; ++j) {
            if (DistanceSquared(p[i], piece.points[j]) < kWeldDistance * kWeldDistance) unique = false;
        }
        if (unique) piece.points[piece.count++] = p[i];
    }
    if (piece.count < 3 || SignedArea(piece.points, piece.count) < kMinArea) return Error{"zero area"};
    pieces_->push_back(piece);
    return {};
}

Status ShapeSink::AddOutline(const Vec2* input, int count) {
    if (count < 3) return Error{"fewer than three points"};
    const std::size_t before = pieces_->size();
    if (count > kMaxOutline) return Error{"more than 256 points"};
    // Counter-clockwise, without repeated or collinear points.
    Vec2 pts[kMaxOutline];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsFinite(input[i])) return Error{"non-finite point"};
        // Measured from the last kept point, so a run of tiny steps cannot vanish whole: at 0,
        // 0.001, 0.002 and 0.003, the first and last are kept.
        if (n > 0 && DistanceSquared(input[i], pts[n - 1]) < kWeldDistance * kWeldDistance) continue;
        pts[n++] = input[i];
    }
    while (n > 1 && DistanceSquared(pts[0], pts[n - 1]) < kWeldDistance * kWeldDistance) --n;
    if (n < 3) return Error{"fewer than three distinct points"};
    const float area = SignedArea(pts, n);
    if (std::fabs(area) < kMinArea) return Error{"zero area"};
    if (area < 0) std::reverse(pts, pts + n);
    for (int i = 0; i < n && n > 3;) {
        const Vec2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        const float len = std::sqrt(DistanceSquared(prev, next));
        // Cross is the point's distance from the line prev-next times len, so points within
        // 0.000025 units of the line go. After a removal i stays, as the next point has moved into
        // its slot.
        if (std::fabs(Cross(prev, pts[i], next)) <= kWeldDistance * len * 0.01f) {
            std::copy(pts + i + 1, pts + n, pts + i);
            --n;
        } else {
            ++i;
        }
    }

    bool convex = true;
    for (int i = 0; i < n && convex; ++i) convex = Cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) > 0;
    if (convex) {
        // A fan of pieces of at most eight points, all sharing the first point.
        if (n <= kMaxPieceVertices) return AddConvex(pts, n);
        // Each piece starts on the last point of the one before, hence the step of 6: ten points
        // give 0 to 7, then 0, 7, 8, 9.
        for (int start = 1; start < n - 1; start += kMaxPieceVertices - 2) {
            Vec2 fan[kMaxPieceVertices];
            int m = 0;
            fan[m++] = pts[0];
            for (int k = start; k < n && m < kMaxPieceVertices; ++k) fan[m++] = pts[k];
            if (m >= 3) {
                if (auto err = AddConvex(fan, m); !err) return err;
            }
        }
        return {};
    }

    // Concave: clip ears into triangles.
    int ring[kMaxOutline];
    for (int i = 0; i < n; ++i) ring[i] = i;
    int left = n;
    int guard = 0;
    for (int i = 0; left > 3;) {
        // Counts the corners tried since the last ear: for n = 5 it gives up after more than 100.
        if (++guard > 4 * n * n) return Error{"the outline crosses itself"};
        const int ip = ring[(i + left - 1) % left], ic = ring[i % left], in = ring[(i + 1) % left];
        const Vec2 a = pts[ip], b = pts[ic], c = pts[in];
        bool ear = Cross(a, b, c) > 0;
        for (int k = 0; k < left && ear; ++k) {
            const int v = ring[k];
            if (v != ip && v != ic && v != in && InTriangle(pts[v], a, b, c)) ear = false;
        }
        if (ear) {
            const Vec2 tri[3] = {a, b, c};
            if (SignedArea(tri, 3) >= kMinArea) (void)AddConvex(tri, 3);  // slivers are dropped
            // Removing the last entry leaves i equal to left, which is why ring is indexed modulo
            // left.
            std::copy(ring + (i % left) + 1, ring + left, ring + (i % left));
            --left;
            guard = 0;
        } else {
            i = (i + 1) % left;
        }
    }
    const Vec2 last[3] = {pts[ring[0]], pts[ring[1]], pts[ring[2]]};
    if (SignedArea(last, 3) >= kMinArea) (void)AddConvex(last, 3);
    // Compared with the count at entry, since the sink may already hold pieces from earlier calls.
    if (pieces_->size() == before) return Error{"zero area"};
    return {};
}

}  // namespace qb::detail
