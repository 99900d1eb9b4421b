#pragma once
// Reading and writing one animated value of a target object; shared by the animator's sampling and
// its recording of defaults.
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace qb {

class GameObject;

namespace anim {

// The descendant of `root` at `path` (child names joined by '/'; "" is root itself), or null.
GameObject* FindTarget(GameObject& root, std::string_view path);

// Reads the current value into out[0..4); false when the target lacks it (no Tintable for colours).
bool ReadProperty(const GameObject& target, AnimProperty property, float* out);
// Writes `width` components of the value.
void WriteProperty(GameObject& target, AnimProperty property, const float* value, int width);

}  // namespace anim
}  // namespace qb
