/*
 * Gathers what one frame shows from the World into a RenderList that the caller keeps between
 * frames. The camera is filled first because the level-of-detail choice measures from it, and that
 * choice comes before the mesh renderers are read. Services are looked up each frame and may be
 * absent, in which case their part falls back to a default or stays empty.
 */
#include "engine/render/scene_bridge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/math/mathf.h"
#include "engine/math/trig.h"
#include "engine/particles/particle_batches.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/lod_group.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_registry.h"
#include "engine/render/debug_draw.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas_draw.h"

namespace eng {
namespace {

// The reset comes first so that nothing of last frame's camera survives when there is no main
// camera. The size is set either way and kept at 1 or more, so a 0 x 0 window gives 1 x 1 and
// callers can divide by it.
void FillCamera(const World& world, int width, int height, RenderCamera& out) {
  out = RenderCamera{};
  out.viewportWidth = std::max(width, 1);
  out.viewportHeight = std::max(height, 1);
  const Camera* camera = Camera::MainOf(world);
  if (!camera) return;
  const Transform& t = camera->transform();
  out.position = t.position();
  out.rotation = t.rotation();
  out.fieldOfView = camera->fieldOfView;
  out.nearClip = camera->nearClipPlane;
  out.farClip = camera->farClipPlane;
  out.clearColor = camera->backgroundColor;
}

void FillLight(const World& world, DirectionalLight& out) {
  out = DirectionalLight{};
  const Light* light = Light::MainOf(world);
  if (!light) return;
  out.direction = light->direction();
  out.color = light->color;
  out.intensity = light->intensity;
  out.ambient = light->ambientColor;
  out.castShadows = light->castShadows;
}

// Each group's level for this frame's camera, before its renderers are read.
void ChooseLevels(const World& world, const RenderCamera& camera, std::vector<BlobShadow>& blobs) {
  const RenderRegistry* registry = world.FindService<RenderRegistry>();
  if (!registry) return;
  // Half the vertical angle: 60 degrees gives tan(30), about 0.577. The clamp keeps the half angle
  // below 90 degrees, where the tangent has no finite value, and changes only this local result,
  // not the camera in the list.
  const float tanHalfFov = Tan(std::clamp(camera.fieldOfView, 1.f, 179.f) * 0.5f * kDeg2Rad);
  for (LodGroup* group : registry->lodGroups()) {
    // Choose must run before current() is read, or the blob would follow the level of an earlier
    // frame.
    group->Choose(camera.position, tanHalfFov);
    const LodLevel* level = group->current();
    if (!level || level->shadow != LodShadow::Blob || group->blobRadius <= 0) continue;
    // The x and z columns of the world matrix are the scaled side axes.
    const Mat4 m = group->transform().localToWorldMatrix();
    // The disc is round, so the larger side scale wins: 2 along x and 3 along z turn a radius of
    // 0.5 into 1.5. Height scale plays no part.
    const float scale = std::max(Vec3{m.m[0], m.m[1], m.m[2]}.magnitude(), Vec3{m.m[8], m.m[9], m.m[10]}.magnitude());
    blobs.push_back({{m.m[12], m.m[13], m.m[14]}, group->blobRadius * scale,
                     std::clamp(group->blobDarkness, 0.f, 1.f)});
  }
}

void FillItems(const World& world, std::vector<DrawItem>& items) {
  const RenderRegistry* registry = world.FindService<RenderRegistry>();
  if (!registry) return;
  for (MeshRenderer* r : registry->renderers()) {
    if (!r->isActiveAndEnabled()) continue;
    DrawItem item;
    item.mesh = &r->drawMesh();
    item.material = r->renderMaterial();
    item.model = r->transform().localToWorldMatrix();
    // Either flag can switch the shadow off.
    item.castShadows = r->castShadows && r->lodCastShadows;
    items.push_back(item);
  }
}

}  // namespace

void BuildRenderList(World& world, int width, int height, RenderList& list) {
  // Particle batches are refilled in place, keeping each batch's buffer, so
  // they are not cleared with the rest.
  list.items.clear();
  list.blobs.clear();
  list.canvas.Clear();
  FillCamera(world, width, height, list.camera);
  FillLight(world, list.light);
  const RenderSettings* settings = world.FindService<RenderSettings>();
  // Made once: the settings hold a font path, and a frame must not allocate.
  static const float kDefaultShadowDistance = RenderSettings{}.shadowDistance;
  list.shadowDistance = settings ? settings->shadowDistance : kDefaultShadowDistance;
  ChooseLevels(world, list.camera, list.blobs);
  FillItems(world, list.items);
  CollectParticleBatches(world, list.particles);
  const DebugDraw* debug = world.FindService<DebugDraw>();
  // The lines are copied into the list's own buffer, and a disabled or absent DebugDraw empties it
  // so old lines don't linger.
  if (debug && debug->enabled()) list.lines.assign(debug->lines().begin(), debug->lines().end());
  else list.lines.clear();
  BuildCanvasDrawList(world, list.canvas);
}

}  // namespace eng
