#pragma once
// The physics module's component types in the one registry: Rigidbody2D, the colliders and
// DistanceJoint2D with their fields, and the console state keys "body" and "colliders".
// Registering again is harmless: a type registered before keeps its description, also the fields
// and operations another module added to it.

namespace qb {

void RegisterPhysicsTypes();

}  // namespace qb
