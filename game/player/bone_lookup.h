#pragma once
// Finding a character model's arm bones by their fixed names, for the set-up
// components (ModelData, PlayerGeneration) that bind the arm constraints when
// a character template is prepared.
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/transform.h"

namespace game::bones {

inline constexpr std::string_view kRoot = "Root1";  // a direct child of the model
inline constexpr std::string_view kHandR = "RightHand";
inline constexpr std::string_view kUpperArmR = "RightUpperArm";
inline constexpr std::string_view kArmR = "RightArm";
inline constexpr std::string_view kHandL = "LeftHand";
inline constexpr std::string_view kUpperArmL = "LeftUpperArm";
inline constexpr std::string_view kArmL = "LeftArm";

// The first transform named `n` (exact) at or below `b`, breadth-first and in
// child order, so the match nearest to `b` wins; null when there is none.
eng::Transform* FindBreadthFirst(std::string_view n, eng::Transform* b);

// Fills root (unless already set: it is then the search root) and the six arm
// bones of a component with ModelData's bone fields.
template <class T>
void Generate(T& c, eng::Transform& self) {
  if (!c.root) {
    for (eng::Transform* child : self.children())
      if (child->entity().name() == kRoot) {
        c.root = child;
        break;
      }
  }
  eng::Transform* r = c.root.get();
  c.handR = FindBreadthFirst(kHandR, r);
  c.upperArmR = FindBreadthFirst(kUpperArmR, r);
  c.armR = FindBreadthFirst(kArmR, r);
  c.handL = FindBreadthFirst(kHandL, r);
  c.upperArmL = FindBreadthFirst(kUpperArmL, r);
  c.armL = FindBreadthFirst(kArmL, r);
}

}  // namespace game::bones
