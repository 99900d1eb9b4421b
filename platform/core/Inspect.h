#pragma once
// What the automation console's `state` prints for an object: the object's own keys (name, path, tag,
// active, transform, rectangle, component list) and, for each component, an object named after its
// type with its `enabled` flag and every field of its registry description, as `get` reads them:
//   {"name": "Player0", ..., "Rigidbody2D": {"enabled": true, "simulated": true, "bodyType": "Dynamic", ...}}
// A second component of the same type is listed as "Type#2", and so on.
#include <nlohmann/json.hpp>

namespace qb {

class GameObject;

nlohmann::json DescribeObject(const GameObject& object);

}  // namespace qb
