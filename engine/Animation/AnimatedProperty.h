#pragma once
// Keyframed properties that animations and timeline clips set by name:
//   "position.x|y|z"  local position       "scale.x|y|z"  local scale
//   "rotation.x|y|z"  local Euler angles   "active"       object active when > 0.5
//   "color.r|g|b|a"   the colour of a sprite renderer or UI graphic on the object
//   "alpha"           a canvas group's alpha
// A "Child/Grandchild:" prefix names a descendant of the animated object instead.
#include <string_view>

namespace Engine {

class GameObject;

namespace AnimatedProperty {
// False when the target or the property does not exist (nothing changes).
bool Apply(GameObject& root, std::string_view binding, float value);
}  // namespace AnimatedProperty

}  // namespace Engine
