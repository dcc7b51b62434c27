// --view-map NAME: one map template (or any template: a rig, a prop) on its
// own, lit, with an orbit camera (left drag orbits, right drag zooms, middle
// drag pans, the wheel zooms), in a window or headless for a --screenshot.
// --view-yaw turns the camera round; --pose-param sets animator parameters
// of what is shown, so a rig can be looked at walking or aiming. Nothing of
// the save is opened: the viewer only shows content.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/runners.h"
#include "engine/animation/animator.h"
#include "engine/assets/parse_context.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_registry.h"
#include "game/camera/camera_orbit_navigation.h"
#include "game/core/game_setup.h"

namespace app {
namespace {

constexpr float kViewPitch = 40;     // degrees down from the horizon
constexpr float kFieldOfView = 60;   // vertical, degrees
constexpr float kMargin = 1.1f;      // room around the map in the picture

struct Box {
  eng::Vec3 min{1e30f, 1e30f, 1e30f};
  eng::Vec3 max{-1e30f, -1e30f, -1e30f};
  bool empty() const { return min.x > max.x; }
  void Add(eng::Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
};

// Everything the map draws, and where its named points are (start, goal,
// spawn areas), so a map of bare markers is still framed.
Box MapBounds(eng::World& world, eng::Transform& root) {
  Box box;
  std::vector<eng::Transform*> stack{&root};
  while (!stack.empty()) {
    eng::Transform* t = stack.back();
    stack.pop_back();
    box.Add(t->position());
    for (eng::Transform* child : t->children()) stack.push_back(child);
  }
  if (const auto* registry = world.FindService<eng::RenderRegistry>()) {
    for (const eng::MeshRenderer* r : registry->renderers()) {
      if (!r->transform().IsChildOf(root)) continue;
      const eng::MeshBounds& b = r->meshData().bounds;
      const eng::Mat4 m = r->transform().localToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        const eng::Vec3 corner{b.center.x + ((i & 1) ? b.extents.x : -b.extents.x),
                               b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
                               b.center.z + ((i & 4) ? b.extents.z : -b.extents.z)};
        box.Add(m.MultiplyPoint(corner));
      }
    }
  }
  return box;
}

void AddLight(eng::World& world) {
  eng::Entity& sun = world.CreateEntity("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<eng::Light>();
}

void AddOrbitCamera(eng::World& world, const Box& box, float aspect, float yaw) {
  const eng::Vec3 center = box.empty() ? eng::Vec3{} : (box.min + box.max) * 0.5f;
  const eng::Quat rotation = eng::Quat::Euler(kViewPitch, yaw, 0);
  // Back off along the view until every corner of the box is inside both
  // view angles: a corner at camera-space (x, y, z + d) needs
  // |x| <= (z + d) tan(half angle), and the same for y.
  const float tanV = std::tan(kFieldOfView * 0.5f * eng::kDeg2Rad);
  const float tanH = tanV * aspect;
  // A map stands back at least 10 units; something small (a character) is
  // framed as tightly as a map is.
  float distance = box.empty() ? 10.0f : 0.0f;
  if (!box.empty()) {
    const eng::Quat toCamera = rotation.inverse();
    for (int i = 0; i < 8; ++i) {
      const eng::Vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                             (i & 4) ? box.max.z : box.min.z};
      const eng::Vec3 local = toCamera * (corner - center);
      distance = std::max({distance, std::fabs(local.x) / tanH - local.z,
                           std::fabs(local.y) / tanV - local.z});
    }
    distance *= kMargin;
  }
  const float radius = box.empty() ? 10.0f : (box.max - box.min).magnitude() * 0.5f;

  eng::Entity& pivot = world.CreateEntity("Cam Target");
  pivot.transform().SetPosition(center);

  eng::Entity& e = world.CreateEntity("Main Camera");
  e.SetTag("MainCamera");
  e.transform().SetPositionAndRotation(center - rotation * eng::Vec3::forward() * distance, rotation);
  eng::Camera& camera = e.AddComponent<eng::Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.farClipPlane = std::max(camera.farClipPlane, distance + radius * 4);

  auto& orbit = e.AddComponent<game::CameraOrbitNavigation>();
  orbit.target = &pivot.transform();
  orbit.maxDistance = std::max(orbit.maxDistance, distance * 3);
}

// Sets each NAME=VALUE on every animator below `root` that declares NAME:
// "true"/"false" (or 1/0) for bools, a number for floats and ints, anything
// for a trigger.
bool SetPoseParams(eng::Transform& root, const Options& o) {
  std::vector<eng::Animator*> animators;
  std::vector<eng::Transform*> stack{&root};
  while (!stack.empty()) {
    eng::Transform* t = stack.back();
    stack.pop_back();
    if (auto* a = t->entity().GetComponent<eng::Animator>()) animators.push_back(a);
    for (eng::Transform* child : t->children()) stack.push_back(child);
  }
  for (const auto& [name, text] : o.poseParams) {
    bool found = false;
    for (eng::Animator* a : animators) {
      const int i = a->FindIndex(name);
      if (i < 0) continue;
      found = true;
      eng::Animator::Parameter& p = a->parameters[static_cast<size_t>(i)];
      using T = eng::Animator::ParameterType;
      if (p.type == T::Trigger) {
        p.value = 1;
        continue;
      }
      float value = 0;
      if (text == "true" || text == "false") {
        value = text == "true" ? 1.0f : 0.0f;
      } else {
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc{} || stop != end || !std::isfinite(value)) {
          eng::Log::Error("--pose-param " + name + ": \"" + text + "\" is not a number or true/false");
          return false;
        }
      }
      p.value = p.type == T::Bool ? (value != 0 ? 1.0f : 0.0f)
                : p.type == T::Int ? std::round(value) : value;
    }
    if (!found) {
      eng::Log::Error("--pose-param: no animator of \"" + o.viewMap + "\" declares \"" + name + "\"");
      return false;
    }
  }
  return true;
}

}  // namespace

int RunMapViewer(RunContext& ctx, const game::GameSetup& setup) {
  eng::World& world = ctx.world;
  const Options& o = ctx.options;
  std::string error;
  auto frontEnd = CreateFrontEnd(ctx, error);
  if (!frontEnd) {
    eng::Log::Error(error);
    return 1;
  }
  game::SetUpResources(world, setup);

  const std::string name(eng::StripAssetPrefix(o.viewMap));
  eng::Resources& resources = world.Service<eng::Resources>();
  auto map = [&] {
    // Reported once below, with the flag that asked for it.
    eng::Resources::NestedLoad quiet(resources);
    return resources.LoadTemplate(name);
  }();
  if (!map) {
    eng::Log::Error("--view-map: " + map.error);
    return 1;
  }
  const std::vector<eng::Entity*> roots = eng::InstantiateTemplate(*map, nullptr, true);
  if (roots.empty()) {
    eng::Log::Error("--view-map: the map \"" + name + "\" made no entities");
    return 1;
  }
  if (!SetPoseParams(roots.front()->transform(), o)) return 1;
  AddLight(world);
  AddOrbitCamera(world, MapBounds(world, roots.front()->transform()),
                 static_cast<float>(o.width) / static_cast<float>(o.height), o.viewYaw);

  const int status = frontEnd->Run(ctx);
  return status == 0 ? frontEnd->Finish(ctx) : status;
}

}  // namespace app
