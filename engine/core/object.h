#pragma once
// Base of everything a Ref can point at (entities and components). Each object
// holds a slot in its World's handle table; the slot's generation changes when
// the object is removed, so stale handles read as empty.
#include <cstdint>

namespace eng {

class World;

struct ObjectId {
  uint32_t world = 0;       // serial of the owning World; 0 is never used
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool valid() const { return generation != 0; }
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  // Destroy was requested; the object goes away at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class Entity;
  ObjectId id_;
  World* world_ = nullptr;
  bool destroyRequested_ = false;
};

// Resolves a handle against the current World; null when stale or foreign.
Object* ResolveObject(ObjectId id);

}  // namespace eng
