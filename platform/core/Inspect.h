#pragma once
// What the automation console's `state` prints for an object. Core fills in the object's own keys;
// each module adds the keys of its components (text, sprite, body, audio, ...) through a contributor.
#include <functional>

#include <nlohmann/json.hpp>

namespace qb {

class GameObject;

using StateContributor = std::function<void(const GameObject&, nlohmann::json& state)>;

void AddStateContributor(StateContributor contributor);
nlohmann::json DescribeObject(const GameObject& object);

}  // namespace qb
