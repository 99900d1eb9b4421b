// Scene data and the console: the registered component types and the scene check.
#include "platform/physics/Types.h"

#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/src/WorldImpl.h"

namespace qb {
namespace {

// Ties the physics components to the registry by name and checks a scene for ones that cannot be
// built. RegisterPhysicsTypes gives the registry a getter and setter, or a member pointer, for
// each named value. The collider types share this helper, which adds the values they have in
// common and hands back the same builder, so the caller chains the type's own values after them.
// ValidatePhysics works apart from that: it walks a scene, runs each live collider's shape
// building into a scratch list and gathers the problems into one error.
template <class T>
TypeBuilder<T>& ColliderFields(TypeBuilder<T>& t) {
    // T is a template parameter, so the first call needs the word "template"; without it the "<"
    // would parse as less-than.
    return t
        .template Property<bool>(
            "isTrigger", [](const T& c) { return c.isTrigger(); }, [](T& c, bool v) { c.SetIsTrigger(v); })
        .template Property<Vec2>(
            "offset", [](const T& c) { return c.offset(); }, [](T& c, Vec2 v) { c.SetOffset(v); })
        .template Property<std::int32_t>(
            "layer", [](const T& c) { return c.layer(); }, [](T& c, std::int32_t v) { c.SetLayer(v); });
}

}  // namespace

void RegisterPhysicsTypes() {
    Registry& r = Registry::Get();
    // Values given as Property are written through the setter, so whatever the setter does happens
    // on that path too; interpolation is a plain member reached by its pointer.
    r.Add<Rigidbody2D>("Rigidbody2D")
        .Property<bool>(
            "simulated", [](const Rigidbody2D& b) { return b.simulated(); },
            [](Rigidbody2D& b, bool v) { b.SetSimulated(v); })
        .Property<RigidbodyType2D>(
            "bodyType", [](const Rigidbody2D& b) { return b.bodyType(); },
            [](Rigidbody2D& b, RigidbodyType2D v) { b.SetBodyType(v); })
        .Property<BodyConstraints>(
            "constraints", [](const Rigidbody2D& b) { return b.constraints(); },
            [](Rigidbody2D& b, BodyConstraints v) { b.SetConstraints(v); })
        .Property<Vec2>(
            "velocity", [](const Rigidbody2D& b) { return b.velocity(); },
            [](Rigidbody2D& b, Vec2 v) { b.SetVelocity(v); })
        .Property<float>(
            "angularVelocity", [](const Rigidbody2D& b) { return b.angularVelocity(); },
            [](Rigidbody2D& b, float v) { b.SetAngularVelocity(v); })
        .Property<float>(
            "gravityScale", [](const Rigidbody2D& b) { return b.gravityScale(); },
            [](Rigidbody2D& b, float v) { b.SetGravityScale(v); })
        .Property<float>(
            "drag", [](const Rigidbody2D& b) { return b.drag(); }, [](Rigidbody2D& b, float v) { b.SetDrag(v); })
        .Property<float>(
            "mass", [](const Rigidbody2D& b) { return b.mass(); }, [](Rigidbody2D& b, float v) { b.SetMass(v); })
        .Field("interpolation", &Rigidbody2D::interpolation);

    // Held in a local because ColliderFields takes a non-const reference, which cannot bind to a
    // temporary.
    auto polygon = r.Add<PolygonCollider2D>("PolygonCollider2D");
    ColliderFields(polygon).Property<std::vector<Path2D>>(
        "paths", [](const PolygonCollider2D& c) { return c.paths(); },
        [](PolygonCollider2D& c, std::vector<Path2D> v) { c.SetPaths(std::move(v)); });
    auto box = r.Add<BoxCollider2D>("BoxCollider2D");
    ColliderFields(box).Property<Vec2>(
        "size", [](const BoxCollider2D& c) { return c.size(); }, [](BoxCollider2D& c, Vec2 v) { c.SetSize(v); });
    auto circle = r.Add<CircleCollider2D>("CircleCollider2D");
    ColliderFields(circle).Property<float>(
        "radius", [](const CircleCollider2D& c) { return c.radius(); },
        [](CircleCollider2D& c, float v) { c.SetRadius(v); });
    auto capsule = r.Add<CapsuleCollider2D>("CapsuleCollider2D");
    ColliderFields(capsule)
        .Property<Vec2>(
            "size", [](const CapsuleCollider2D& c) { return c.size(); },
            [](CapsuleCollider2D& c, Vec2 v) { c.SetSize(v); })
        .Property<CapsuleDirection>(
            "direction", [](const CapsuleCollider2D& c) { return c.direction(); },
            [](CapsuleCollider2D& c, CapsuleDirection v) { c.SetDirection(v); });

    // Of the joint's values only distance goes through a setter; the others are reached directly
    // as members.
    r.Add<DistanceJoint2D>("DistanceJoint2D")
        .Field("connectedBody", &DistanceJoint2D::connectedBody)
        .Field("anchor", &DistanceJoint2D::anchor)
        .Field("connectedAnchor", &DistanceJoint2D::connectedAnchor)
        .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance)
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly)
        .Field("enableCollision", &DistanceJoint2D::enableCollision)
        .Property<float>(
            "distance", [](const DistanceJoint2D& j) { return j.distance(); },
            [](DistanceJoint2D& j, float v) { j.SetDistance(v); });
}

// Succeeds when no problem was noted, which includes a scene without physics components. Otherwise
// the error holds one line per problem, such as "Ball: CircleCollider2D: scaled to zero".
Status ValidatePhysics(const Scene& scene) {
    std::string out;
    // Only whether a build succeeds matters here; the pieces themselves are not read.
    std::vector<detail::ConvexPiece> pieces;
    // The line break goes before every note except the first, so the text has no trailing break
    // and an empty text means no problem.
    auto note = [&](const GameObject& o, std::string_view type, const std::string& problem) {
        out += (out.empty() ? "" : "\n") + o.Path() + ": " + std::string(type) + ": " + problem;
    };
    scene.ForEach([&](GameObject& o) {
        for (const auto& comp : o.components()) {
            if (comp->destroyed()) continue;
            const bool body = dynamic_cast<const Rigidbody2D*>(comp.get()) != nullptr;
            // The cast matches any class derived from Collider2D, so a new collider type is
            // checked without a change here.
            const auto* c = dynamic_cast<const Collider2D*>(comp.get());
            if (!body && c == nullptr) continue;
            const Affine m = o.transform().WorldMatrix();
            // Tested before the build, so a collapsed collider gets this one note and no shape
            // error. A body has only this test; a collapsed object with a body and one collider
            // yields two notes.
            if (detail::IsCollapsed(m)) {
                note(o, comp->TypeName(), "scaled to zero");
            } else if (c != nullptr) {
                detail::ShapeSink sink(pieces);
                if (auto built = c->BuildShapes(m, sink); !built) note(o, comp->TypeName(), built.ErrorText());
            }
        }
        return true;
    });
    if (!out.empty()) return Error{out};
    return {};
}

}  // namespace qb
