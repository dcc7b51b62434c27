/*
 * Turns an entity's transform and the lens fields into view and projection matrices, and converts
 * points between world, viewport (0..1 across the picture) and screen pixels. In both of the
 * latter, z is the depth along the camera's forward axis. The picture size comes from the Screen
 * service, so results follow a resize. OnEnable and OnDisable keep the RenderRegistry's list, from
 * which MainOf chooses.
 */
#include "engine/render/components/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/math/trig.h"
#include "engine/platform/screen.h"
#include "engine/render/components/render_registry.h"

namespace eng {
namespace {

// A point in the camera's own plane has no projection; treat it as a hair in
// front so the helpers stay finite.
constexpr float kMinDepth = 1e-6f;

// At 0 degrees the tangent would be 0 and the projection would divide by it; at 180 it would grow
// without bound.
float ClampedFov(float fov) { return std::clamp(fov, 1.0f, 179.0f); }

}  // namespace

void Camera::Reflect(Fields<Camera>& f) {
  f.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  World* world = World::Current();
  return world ? MainOf(*world) : nullptr;
}

// The first camera tagged MainCamera wins, else the first in the registry; null when there is
// none.
Camera* Camera::MainOf(const World& world) {
  const RenderRegistry* registry = world.FindService<RenderRegistry>();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (c->entity().CompareTag("MainCamera")) return c;
  return registry->cameras().empty() ? nullptr : registry->cameras().front();
}

// At least 1, so aspect and the screen conversions never divide by zero.
int Camera::pixelWidth() const { return std::max(world().Service<Screen>().width, 1); }
int Camera::pixelHeight() const { return std::max(world().Service<Screen>().height, 1); }
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
  return Mat4::View(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
  const float nearZ = std::max(nearClipPlane, 1e-3f);
  // Keeps far beyond near whatever the fields say: near 10 with far 5 gives 10.011.
  const float farZ = std::max(farClipPlane, nearZ * 1.001f + 1e-3f);
  return Mat4::Perspective(ClampedFov(fieldOfView), aspect(), nearZ, farZ);
}

// With a 90 degree field of view, a point 5 up and 10 ahead gives 5 / 10 * 0.5 + 0.5 = 0.75.
// Behind the camera z is negative and x and y come out mirrored, so check z first.
Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
  const Vec3 local = transform().rotation().inverse() * (p - transform().position());
  const float tanHalf = Tan(ClampedFov(fieldOfView) * 0.5f * kDeg2Rad);
  float depth = local.z;
  if (std::fabs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
  return {local.x / (depth * tanHalf * aspect()) * 0.5f + 0.5f,
          local.y / (depth * tanHalf) * 0.5f + 0.5f, local.z};
}

// The inverse: y 0.75 at depth 10 gives (1.5 - 1) * 10 = 5 up. A z of 0 gives the camera's own
// position.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  const float tanHalf = Tan(ClampedFov(fieldOfView) * 0.5f * kDeg2Rad);
  const float halfHeight = v.z * tanHalf;
  const Vec3 local{(v.x * 2 - 1) * halfHeight * aspect(), (v.y * 2 - 1) * halfHeight, v.z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

void Camera::OnEnable() { world().Service<RenderRegistry>().Add(*this); }

void Camera::OnDisable() {
  // Tolerates a World without a registry, where there is nothing to leave.
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::Camera)
