#pragma once
// Physics queries and settings of the current World. Layers are the entity
// layers 0..31; a layer mask has bit N set for layer N. Layer names come from
// content (a layer table the game installs, see physics_layers.h), never from
// the engine; each World has its own table.
//
// Queries see transforms as they were at the first query of the current
// frame or physics step (or at the step itself), and every collider enabled
// since; Physics::SyncTransforms makes later transform changes count at once.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

namespace Physics {

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest collider on a layer of `layerMask` that the ray from `origin`
// along `direction` meets within `maxDistance`. Triggers are skipped unless
// `hitTriggers`. Disabled colliders, inactive entities and colliders being
// destroyed are never hit; a ray starting inside a collider does not hit it.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             uint32_t layerMask = kAllLayers, bool hitTriggers = false);
// Colliders overlapping a sphere, appended to `out` (cleared first).
int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                  uint32_t layerMask = kAllLayers, bool hitTriggers = false);
// Pushes every transform changed by code to the physics world now.
void SyncTransforms();

Vec3 gravity();
void SetGravity(Vec3 g);

// The layer table: names of layers, "" for an unnamed one.
void SetLayerName(int layer, std::string name);
int NameToLayer(std::string_view name);  // -1 when no layer has that name
std::string_view LayerToName(int layer);
uint32_t GetMask(std::initializer_list<std::string_view> names);
// The collision matrix (see PhysicsWorld): layers that ignore each other
// neither push, touch nor trigger; ray casts and overlaps still see both.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

}  // namespace Physics
}  // namespace eng
