// Placeholder bodies of the physics module until the Bullet backend lands:
// bodies move their transform directly, rays meet nothing.
#include <array>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace eng {

// Keeps just enough state for callers to run without a simulation: a velocity per body, one
// gravity vector and a table of 32 layer names, the last two shared by the whole process. Nothing
// here integrates velocity or gravity; they are stored and read back. Layer names must be set
// before NameToLayer or GetMask can resolve them.
void Rigidbody::Reflect(Fields<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic);
}
Vec3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(Vec3 v) { velocity_ = v; }
Vec3 Rigidbody::angularVelocity() const { return {}; }
void Rigidbody::SetAngularVelocity(Vec3) {}
void Rigidbody::AddForce(Vec3) {}
void Rigidbody::SetKinematic(bool kinematic) { isKinematic = kinematic; }
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quat r) { transform().SetRotation(r); }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
void Rigidbody::OnDestroy() {}

// A template because Fields is typed on the concrete collider while these members belong to the
// base; each collider's Reflect calls it before adding its own fields.
template <class T>
void Collider::ReflectCollider(Fields<T>& f) {
  f.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}
Rigidbody* Collider::attachedRigidbody() const { return entity().GetComponentInParent<Rigidbody>(); }
// Built from the transform's position alone: center, size and radius have no effect.
Bounds Collider::bounds() const {
  const Vec3 p = transform().position();
  return {p, p};
}
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::OnDestroy() {}

void BoxCollider::Reflect(Fields<BoxCollider>& f) {
  ReflectCollider(f);
  f.Field("size", &BoxCollider::size);
}
void SphereCollider::Reflect(Fields<SphereCollider>& f) {
  ReflectCollider(f);
  f.Field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
  ReflectCollider(f);
  f.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {
// A function-local static is built on the first call, so static initializers elsewhere can already
// use it.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names;
  return names;
}
Vec3 g_gravity{0, -9.81f, 0};
}  // namespace

namespace Physics {
bool Raycast(Vec3, Vec3, RaycastHit& hit, float, uint32_t, bool) {
  // Clears what an earlier query may have left in a reused hit.
  hit = {};
  return false;
}
int OverlapSphere(Vec3, float, std::vector<Collider*>& out, uint32_t, bool) {
  out.clear();
  return 0;
}
Vec3 gravity() { return g_gravity; }
void SetGravity(Vec3 g) { g_gravity = g; }
void SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}
// The lowest index wins when layers share a name. An empty name gives -1, as it would otherwise
// match the first unnamed layer.
int NameToLayer(std::string_view name) {
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && LayerNames()[static_cast<size_t>(i)] == name) return i;
  return -1;
}
// The view points into the table, so renaming that layer can invalidate it.
std::string_view LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return LayerNames()[static_cast<size_t>(layer)];
}
// Names on layers 2 and 5 give 4 | 32 = 36; unknown names add nothing. The unsigned 1u keeps the
// shift valid for layer 31.
uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}
}  // namespace Physics

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Rigidbody)
ENG_REGISTER_COMPONENT(eng::BoxCollider)
ENG_REGISTER_COMPONENT(eng::SphereCollider)
ENG_REGISTER_COMPONENT(eng::CapsuleCollider)
