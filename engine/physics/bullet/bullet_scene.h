#pragma once
// BulletScene: the Bullet side of one physics world. It owns every Bullet
// object (world, broadphase, solver, collision objects, shapes) and speaks
// only the engine's math types, so nothing above engine/physics/bullet/ sees a
// Bullet header. Objects are addressed by small integer handles; each shape
// part carries the slot of the engine collider it stands for (its "owner"),
// which is what contacts and queries report back.
//
// Kinds of object:
//   - a shape object: one static collider or one trigger (a trigger may move
//     with a body without being part of it: triggers never push);
//   - a body: a dynamic or kinematic rigid body whose solid shapes are parts
//     (one shape as is, several as a compound).
// Which pairs of objects interact at all is decided once per pair in the
// broadphase (see PairAllowed in the .cpp), so pairs that can neither push
// nor report cost nothing each step: the layer collision masks first (each
// object's group is its layer bits, its mask the layers they may meet), then
// the kinds of the two objects.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace eng::bullet {

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

// World-sized dimensions of one shape (entity scale already applied).
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                  // sphere, capsule
  float height = 2;                     // capsule, end to end, caps included
  int axis = 1;                         // capsule: 0 x, 1 y, 2 z
};

struct Pose {
  Vec3 position{};
  Quat rotation{};
  bool operator==(const Pose&) const = default;
};

// One solid shape of a body, placed in the body's frame.
struct BodyPart {
  ShapeDesc shape;
  Pose local;
  int32_t owner = -1;   // collider slot
  uint32_t group = 1;   // 1 << layer of that collider
};

struct BodyProps {
  float mass = 1;
  bool kinematic = false;
  float linearDamping = 0;   // Bullet's 0..1 per second
  float angularDamping = 0;
  bool useGravity = true;
  Vec3 linearFactor{1, 1, 1};   // 0 on an axis freezes motion along it
  Vec3 angularFactor{1, 1, 1};
};

// A contact or overlap found by the last step, between two shape parts.
struct ContactPair {
  int32_t ownerA = -1, ownerB = -1;  // collider slots
  bool trigger = false;              // at least one side is a trigger
  Vec3 point{};                      // world space, on B
  Vec3 normalOnB{};                  // world space, from B towards A
};

struct QueryHit {
  int32_t owner = -1;
  Vec3 point{};
  Vec3 normal{};
  float fraction = 0;  // along the query's segment, 0..1
};

// What queries may hit: a layer mask, triggers or not, and a last word from
// the caller about each collider slot (e.g. not one being destroyed).
struct QueryFilter {
  uint32_t layerMask = 0xffffffffu;
  bool hitTriggers = false;
  bool (*accept)(void* context, int32_t owner) = nullptr;
  void* context = nullptr;
  int32_t ignoreObject = -1;
};

class BulletScene {
 public:
  BulletScene();
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  void SetGravity(Vec3 g);
  // Bit M of masks[L] set: layer L meets layer M (symmetric). Every object
  // is filed again under the new masks, so pairs already found follow them.
  void SetCollisionMasks(const std::array<uint32_t, 32>& masks);

  // --- Objects --------------------------------------------------------------
  // `body` is the engine body slot a trigger moves with (-1 when static); it
  // keeps a body's own triggers from meeting the body.
  int32_t CreateShapeObject(const ShapeDesc& shape, Pose pose, int32_t owner, uint32_t group,
                            bool trigger, int32_t body, bool bodyIsDynamic);
  int32_t CreateBody(std::span<const BodyPart> parts, Pose pose, const BodyProps& props,
                     int32_t bodySlot, uint32_t emptyGroup);
  void Destroy(int32_t object);
  // Makes a body one of no part in place, as CreateBody with no parts would,
  // keeping its motion: an enemy switching its collider off as it dies must
  // not rebuild its body, which allocates in the middle of a fight.
  void ClearParts(int32_t body, uint32_t emptyGroup);

  // Moves an object. A teleport leaves no velocity behind: a kinematic body
  // moved without teleport pushes what it meets during the next step.
  void SetPose(int32_t object, Pose pose, bool teleport);
  Pose GetPose(int32_t object) const;
  // GetPose's position alone, without working out the rotation.
  Vec3 GetPosition(int32_t object) const;
  // False while the body sleeps (its pose cannot have changed).
  bool IsAwake(int32_t object) const;

  // Resizes a shape object's shape, or part `part` of a body (also moved to
  // `local`); the type of shape stays.
  void ResizeShape(int32_t object, const ShapeDesc& shape);
  void ResizePart(int32_t object, int part, const ShapeDesc& shape, Pose local);
  void SetGroup(int32_t object, uint32_t group);
  void SetPartGroup(int32_t object, int part, uint32_t group);
  void SetBodyProps(int32_t object, const BodyProps& props);

  Vec3 LinearVelocity(int32_t object) const;
  Vec3 AngularVelocity(int32_t object) const;
  void SetLinearVelocity(int32_t object, Vec3 v);
  void SetAngularVelocity(int32_t object, Vec3 w);
  void AddForce(int32_t object, Vec3 force);

  // The reachable end of moving `object` (a body) by `delta`: swept against
  // static and kinematic solids (those that will not give way), sliding along
  // what it meets. Triggers and dynamic bodies are not swept: the step itself
  // pushes dynamic bodies.
  Vec3 SweepBody(int32_t object, Vec3 delta) const;

  // --- Simulation -------------------------------------------------------------
  void Step(float dt);
  // Contacts and trigger overlaps of the last step into `out` (cleared
  // first). Solid pairs are listed only when `solidsToo`; triggers only
  // where the shapes really overlap.
  void CollectContacts(std::vector<ContactPair>& out, bool solidsToo) const;

  // --- Queries ----------------------------------------------------------------
  bool Raycast(Vec3 from, Vec3 to, const QueryFilter& filter, QueryHit& hit) const;
  // A sphere of `radius` swept from `from` to `to`; the first hit.
  bool SphereCast(Vec3 from, Vec3 to, float radius, const QueryFilter& filter, QueryHit& hit) const;
  // Shape parts overlapping a sphere, appended to `out` (each once).
  void OverlapSphere(Vec3 center, float radius, const QueryFilter& filter,
                     std::vector<int32_t>& out) const;

 // Defined inside the backend (bullet_internal.h).
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::bullet
