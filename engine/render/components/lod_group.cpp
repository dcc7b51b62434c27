#include "engine/render/components/lod_group.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/math/matrix.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_registry.h"
#include "engine/render/mesh.h"

namespace eng {

void LodLevel::Reflect(Fields<LodLevel>& f) {
  f.Field("screenHeight", &LodLevel::screenHeight)
      .Check(NonNegative, "must be 0 or above")
      .Field("detail", &LodLevel::detail)
      .Enum("shadow", &LodLevel::shadow,
            {{"Cast", LodShadow::Cast}, {"Blob", LodShadow::Blob}, {"None", LodShadow::None}});
}

void LodGroup::Reflect(Fields<LodGroup>& f) {
  f.Field("levels", &LodGroup::levels)
      .Field("size", &LodGroup::size)
      .Check(Positive, "must be above 0")
      .Field("hysteresis", &LodGroup::hysteresis)
      .Check(NonNegative, "must be 0 or above")
      .Field("blobRadius", &LodGroup::blobRadius)
      .Check(NonNegative, "must be 0 or above")
      .Field("blobDarkness", &LodGroup::blobDarkness)
      .Check(NonNegative, "must be 0 or above");
}

int LodGroup::ChooseLevel(std::span<const LodLevel> levels, float screenHeight, int current,
                          float hysteresis) {
  if (levels.empty()) return -1;
  const int last = static_cast<int>(levels.size()) - 1;
  int wanted = last;
  for (int i = 0; i < last; ++i) {
    if (screenHeight >= levels[static_cast<size_t>(i)].screenHeight) {
      wanted = i;
      break;
    }
  }
  if (current < 0 || current > last || wanted >= current) return wanted;
  // Finer than now: each step up needs the margin above its threshold.
  int level = current;
  while (level > wanted &&
         screenHeight >= levels[static_cast<size_t>(level - 1)].screenHeight * (1 + hysteresis))
    --level;
  return level;
}

float LodGroup::ScreenHeight(Vec3 eye, float tanHalfFov) const {
  // Read off the cached world matrix, which the parts need this frame anyway:
  // its y column is the scaled up axis, the last one the origin.
  const Mat4 m = transform().localToWorldMatrix();
  const Vec3 up{m.m[4], m.m[5], m.m[6]};
  const float height = size * up.magnitude();
  const Vec3 centre = Vec3{m.m[12], m.m[13], m.m[14]} + up * (size / 2);
  const float distance = std::max((centre - eye).magnitude(), 1e-3f);
  return height / (2 * distance * std::max(tanHalfFov, 1e-3f));
}

int LodGroup::Choose(Vec3 eye, float tanHalfFov) {
  current_ = ChooseLevel(levels, ScreenHeight(eye, tanHalfFov), current_, hysteresis);
  Apply(current());
  return current_;
}

const LodLevel* LodGroup::current() const {
  if (current_ < 0 || current_ >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(current_)];
}

int64_t LodGroup::TriangleCount(int level) const {
  const int detail = level >= 0 && level < static_cast<int>(levels.size())
                         ? levels[static_cast<size_t>(level)].detail
                         : 0;
  // Walks the parts afresh (not a per-frame call): a group never enabled yet,
  // such as a body kept hidden until it is shown, has not gathered them.
  std::vector<MeshRenderer*> parts;
  entity().GetComponentsInChildren(parts, true);
  int64_t triangles = 0;
  for (const MeshRenderer* r : parts) {
    if (!r->enabled()) continue;
    const MeshData& mesh = r->customMesh ? *r->customMesh : BuiltinMesh(r->mesh, detail);
    triangles += static_cast<int64_t>(mesh.triangleCount());
  }
  return triangles;
}

void LodGroup::Apply(const LodLevel* level) {
  const int detail = level ? level->detail : 0;
  const bool casts = !level || level->shadow == LodShadow::Cast;
  for (const Ref<MeshRenderer>& ref : renderers_) {
    if (MeshRenderer* r = ref.get()) {
      r->lodDetail = detail;
      r->lodCastShadows = casts;
    }
  }
}

void LodGroup::OnEnable() {
  // Both lists keep their capacity, so a pooled copy enabled again allocates nothing.
  found_.clear();
  entity().GetComponentsInChildren(found_, true);
  renderers_.assign(found_.begin(), found_.end());
  current_ = -1;
  world().Service<RenderRegistry>().Add(*this);
}

void LodGroup::OnDisable() {
  Apply(nullptr);
  current_ = -1;
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::LodGroup)
