/*
 * Implements colour blending, rotations about z and placements. A rotation is stored as the sine
 * and cosine of its half angle; an Affine keeps x and y in a 2x2 matrix plus offset, while z has
 * its own scale and offset. Compose builds a placement, operator* chains two of them, and Inverse
 * undoes one.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace qb {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Truncates rather than rounds: halfway from 0 to 255 is 127.5, which gives 127.
std::uint8_t LerpChannel(std::uint8_t from, std::uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::trunc(v), 0.0f, 255.0f));
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(std::round(channel * 255.0f), 0.0f, 255.0f));
}
}  // namespace

Color32 Color32::Lerp(Color32 from, Color32 to, float t) {
    t = Clamp01(t);
    return {LerpChannel(from.r, to.r, t), LerpChannel(from.g, to.g, t), LerpChannel(from.b, to.b, t),
            LerpChannel(from.a, to.a, t)};
}

Color32 Color32::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Quat Quat::FromDegrees(float degrees) {
    const float half = degrees * kDegToRad / 2;
    return {std::sin(half), std::cos(half)};
}

float Quat::Degrees() const {
    float deg = 2 * std::atan2(z, w) / kDegToRad;
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which has to read as 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float dot = a.z * b.z + a.w * b.w;
    if (dot < 0) {  // take the short way round
        // q and -q are the same rotation, so flipping b changes the path but not the end.
        b = {-b.z, -b.w};
        dot = -dot;
    }
    // Rounding can push the dot product above 1, where acos gives NaN.
    dot = std::min(dot, 1.0f);
    const float theta = std::acos(dot);
    if (theta < 1e-5f) return a;
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::AngleBetween(Quat a, Quat b) {
    const float dot = std::min(std::abs(a.z * b.z + a.w * b.w), 1.0f);
    return 2 * std::acos(dot) / kDegToRad;
}

Affine Affine::Compose(Vec3 position, float degrees, Vec3 scale) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    Affine m;
    // (a, b) is the image of the x axis and (c, d) that of the y axis: 90 degrees with scale 2
    // turns x into about (0, 2).
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.tz = position.z;
    m.sz = scale.z;
    return m;
}

// The right side acts first, so parent * child maps a point of the child through the child's
// placement and then the parent's.
Affine Affine::operator*(const Affine& o) const {
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    m.sz = sz * o.sz;
    m.tz = sz * o.tz + tz;
    return m;
}

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    Affine m;
    if (det == 0 || sz == 0) return m;  // a collapsed placement has no inverse; identity keeps callers finite
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    // The offset uses the inverted matrix already in m, so a to d must be set first.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.sz = 1 / sz;
    m.tz = -tz / sz;
    return m;
}

}  // namespace qb
