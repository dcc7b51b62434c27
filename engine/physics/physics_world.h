#pragma once
// PhysicsWorld: the physics module of one World, made on first use through
// World::Service and ended with it. It owns the Bullet scene (behind
// bullet/bullet_scene.h), the layer table and the gravity of that World, and
// promises:
//   - the scene follows the components: an enabled collider or body on an
//     active entity is in it, anything else is not; a collider belongs to the
//     nearest enabled Rigidbody on its entity or above it, or is static;
//   - once per fixed step (FrameStage::PhysicsStep, after the physics-step
//     callbacks): transforms changed by code are pushed (a teleport), sizes
//     follow the entities' scale, MovePosition/MoveRotation are applied, the
//     scene advances by exactly Time::fixedDeltaTime, and awake dynamic
//     bodies write their pose back to their transforms;
//   - then (FrameStage::Contacts) trigger and collision notifications, from
//     the overlaps and contacts of that step compared with the step before:
//     exits of removed colliders first, then enters, then exits (see
//     physics_contacts.cpp for who hears what);
//   - queries push the transform changes of the layers they look at, at
//     the first call in each frame and each physics step that looks at
//     them, and colliders added since at every call (a ground probe of the
//     character's walk does not push ten thousand zombies it cannot hit);
//     SyncTransforms pushes later transform changes at once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/bullet/bullet_scene.h"
#include "engine/physics/collider_geometry.h"

namespace eng {

class Collider;
class DebugDraw;
class Entity;
class Rigidbody;
class World;
struct RaycastHit;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The module of `world`, hooked into its frame on first use.
  static PhysicsWorld& Of(World& world);

  // --- Components (called by Collider and Rigidbody) ------------------------
  void Add(Collider& c);
  void Remove(Collider& c);
  // Exits still owed for a collider going away are delivered now, while it
  // exists; nothing is said to the components being destroyed with it.
  void Destroying(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);

  Rigidbody* BodyOf(const Collider& c) const;
  Vec3 Velocity(const Rigidbody& rb) const;
  void SetVelocity(Rigidbody& rb, Vec3 v);
  Vec3 AngularVelocity(const Rigidbody& rb) const;
  void SetAngularVelocity(Rigidbody& rb, Vec3 w);
  void AddForce(Rigidbody& rb, Vec3 force);
  Vec3 Position(const Rigidbody& rb) const;
  Quat Rotation(const Rigidbody& rb) const;
  void MovePosition(Rigidbody& rb, Vec3 position);
  void MoveRotation(Rigidbody& rb, Quat rotation);

  // --- The frame ------------------------------------------------------------
  // One fixed step of `dt` seconds; the frame hook calls it with
  // Time::fixedDeltaTime. Tests and benchmarks may call it directly.
  void Step(float dt);
  // The trigger and collision notifications of the last step.
  void NotifyContacts();
  // Pushes every transform change made by code to the scene now.
  void SyncTransforms();

  // --- Queries ----------------------------------------------------------------
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               bool hitTriggers);
  int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                    bool hitTriggers);
  struct SweepHit {
    Vec3 point{};      // where the surfaces touch
    Vec3 normal{};     // of the surface struck, towards the sweep
    float fraction = 0;  // of the way from `from` to `to` at the touch
  };
  // A sphere swept from `from` to `to` (a ray when radius is 0): the first
  // collider it meets on `layerMask`, triggers skipped. For particles.
  Collider* SphereCast(Vec3 from, Vec3 to, float radius, uint32_t layerMask,
                       SweepHit* hit = nullptr);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  // --- The layer table -----------------------------------------------------
  void SetLayerName(int layer, std::string name);
  int NameToLayer(std::string_view name) const;
  std::string_view LayerToName(int layer) const;
  // The collision matrix: whether bodies and colliders of two layers meet
  // (push, touch, trigger) at all. Symmetric; every pair meets by default.
  // Queries are not filtered by it (they have their own layer masks).
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Bit M of masks[L] set: layers L and M meet. Must be symmetric.
  void SetCollisionMasks(const std::array<uint32_t, 32>& masks);
  const std::array<uint32_t, 32>& collisionMasks() const { return collisionMasks_; }

  // Wire shapes of every collider (triggers in their own colour).
  void DrawColliders(DebugDraw& draw) const;

  // For tests and benchmarks.
  int bodyCount() const;
  int colliderCount() const;

 private:
  struct ColliderSlot {
    Collider* collider = nullptr;  // null: free, or released until the next flush
    int32_t object = -1;           // its own scene object; -1 when a body part or not in
    int32_t body = -1;             // the body slot it belongs to or moves with
    int32_t part = -1;             // its part in that body's object
    bool pending = true;           // waits for the next flush to be (re)attached
    bool trigger = false;
    int layer = 0;
    ColliderInputs inputs;         // what its shape was last made from
    bullet::Pose pose;             // own object: world pose; part: pose in the body
    uint32_t listeners = 0;        // phases of the components that hear of it
  };
  struct BodyProps {
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true, isKinematic = false;
    uint32_t constraints = 0;
    bool operator==(const BodyProps&) const = default;
  };
  struct BodySlot {
    Rigidbody* rb = nullptr;
    int32_t object = -1;
    bool pending = true;   // the scene object is (re)built at the next flush
    bool compound = false; // built as a compound: bodies of several parts
    bool awake = false;    // awake when the step began
    bool moved = false;    // told to move this step
    int layer = 0;
    BodyProps props;
    bullet::Pose pose;     // the entity's world pose as last pushed or written
    std::vector<int32_t> parts;  // solid collider slots, in part order
    bool movePosition = false, moveRotation = false;
    uint64_t syncMark = 0;  // the SyncLayers pass that last synced it
    Vec3 targetPosition{};
    Quat targetRotation{};
  };
  // A notification owed to both sides of a pair, by handle, so a collider
  // that is gone by then is simply not called.
  struct PairEvent {
    ObjectId colliderA, colliderB;
    ObjectId bodyEntityA, bodyEntityB;  // the body's entity, when not the collider's own
    bool trigger = false;
    Vec3 point{}, normalOnB{};
  };
  struct Pair {
    uint64_t key = 0;  // the two slots, lower first, and the kind
    int32_t a = -1, b = -1;
    bool trigger = false;
    Vec3 point{}, normalOnB{};
    bool operator<(const Pair& o) const { return key < o.key; }
  };

  // Structure and sync (physics_world.cpp).
  int32_t NewColliderSlot();
  void Flush();
  void Attach(int32_t slot);
  void Detach(int32_t slot);
  void BuildBody(int32_t body);
  void Sync();
  // Sync for the colliders on `layers` only (and the bodies they are parts
  // of): what a query of that mask can meet.
  void SyncLayers(uint32_t layers);
  void SyncBody(int32_t body);
  void SyncCollider(int32_t slot);
  void ApplyMoves(BodySlot& b);
  void WriteBack();
  // Brings the backend up to date for a query and gives the filter that
  // keeps its hits to enabled colliders of `layerMask`.
  bullet::QueryFilter PrepareQuery(uint32_t layerMask, bool hitTriggers);
  bullet::BodyProps BackendProps(const BodyProps& p) const;
  BodyProps PropsOf(const Rigidbody& rb) const;
  bool InScene(const Rigidbody& rb) const;
  Rigidbody* NearestBody(const Collider& c) const;
  uint32_t ListenersOf(const ColliderSlot& s) const;
  static bool AcceptCollider(void* self, int32_t slot);

  // Notifications (physics_contacts.cpp).
  void CollectPairs();
  void ForgetPairsOf(int32_t slot);
  PairEvent EventOf(const Pair& p) const;
  void Deliver(const PairEvent& e, bool enter);
  void DeliverSide(ObjectId self, ObjectId selfBody, ObjectId other, const PairEvent& e, bool asA,
                   bool enter);

  World* world_ = nullptr;
  std::unique_ptr<bullet::BulletScene> scene_;
  std::vector<ColliderSlot> colliders_;
  std::vector<int32_t> freeColliders_, releasedColliders_;
  std::vector<BodySlot> bodies_;
  std::vector<int32_t> freeBodies_;
  std::vector<int32_t> pendingColliders_;
  bool structureChanged_ = false;
  bool anyCollisionListener_ = false;
  int triggerCount_ = 0;
  uint64_t steps_ = 0;
  // The frame and step of the last sync: queries sync once per each.
  int syncFrame_ = -1;
  uint64_t syncStep_ = ~uint64_t{0};
  uint32_t syncedLayers_ = 0;  // layers synced since that frame and step began
  uint64_t syncMark_ = 0;
  float fixedDelta_ = 0.02f;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<std::string, 32> layerNames_;
  std::array<uint32_t, 32> collisionMasks_;

  // Pairs of the last step, sorted by key, and the buffers of the next.
  std::vector<Pair> pairs_, nextPairs_;
  std::vector<bullet::ContactPair> found_;
  std::vector<PairEvent> enters_, exits_, removedExits_, delivering_;
  std::vector<ObjectId> receivers_;
  std::vector<int32_t> overlap_;
};

}  // namespace eng
