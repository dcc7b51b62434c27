#include "engine/render/components/occlusion_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/core/entity.h"
#include "engine/core/world_api.h"
#include "engine/math/matrix.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/render_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {
namespace {
bool ZeroToOne(float v) { return v >= 0 && v <= 1; }
}  // namespace

void OcclusionFade::Reflect(Fields<OcclusionFade>& f) {
  f.Field("target", &OcclusionFade::target)
      .Field("targetOffset", &OcclusionFade::targetOffset)
      .Field("layers", &OcclusionFade::layers)
      .Field("radius", &OcclusionFade::radius)
      .Check(NonNegative, "must be 0 or above")
      .Field("fadedAlpha", &OcclusionFade::fadedAlpha)
      .Check(ZeroToOne, "must be 0..1")
      .Field("fadeSeconds", &OcclusionFade::fadeSeconds)
      .Check(NonNegative, "must be 0 or above");
}

bool OcclusionFade::Hides(const MeshRenderer& r, Vec3 from, Vec3 to) const {
  // The renderer's world box: its mesh bounds through the entity's matrix,
  // corner by corner, so a turned or scaled block is boxed right.
  const MeshBounds& b = r.drawMesh().bounds;
  const Mat4 m = r.transform().localToWorldMatrix();
  Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{b.center.x + (i & 1 ? b.extents.x : -b.extents.x),
                      b.center.y + (i & 2 ? b.extents.y : -b.extents.y),
                      b.center.z + (i & 4 ? b.extents.z : -b.extents.z)};
    const Vec3 w = m.MultiplyPoint(corner);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  // Slab test of the segment against the box grown by the line's thickness.
  const float f0[3] = {from.x, from.y, from.z}, d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
  const float l[3] = {lo.x - radius, lo.y - radius, lo.z - radius};
  const float h[3] = {hi.x + radius, hi.y + radius, hi.z + radius};
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-6f) {
      if (f0[k] < l[k] || f0[k] > h[k]) return false;
      continue;
    }
    float a = (l[k] - f0[k]) / d[k], c = (h[k] - f0[k]) / d[k];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

void OcclusionFade::LateUpdate() {
  for (Faded& f : faded_) f.hit = false;
  if (Transform* t = target.get()) {
    const Vec3 from = transform().position();
    Vec3 to = t->position() + targetOffset;
    // The line stops short of the target by its thickness, so a wall the
    // target merely stands against, and not in front of, stays as it is.
    const Vec3 along = to - from;
    const float length = along.magnitude();
    if (length > radius) to = from + along * ((length - radius) / length);
    uint32_t mask = 0;
    for (int layer : layers)
      if (layer >= 0 && layer < 32) mask |= 1u << layer;
    for (MeshRenderer* r : world().Service<RenderRegistry>().renderers()) {
      if (!(mask & (1u << r->entity().layer())) || !Hides(*r, from, to)) continue;
      auto it = std::find_if(faded_.begin(), faded_.end(),
                             [r](const Faded& f) { return f.renderer.get() == r; });
      if (it == faded_.end()) {
        Faded f;
        f.renderer = r;
        f.shared = r->sharedMaterial;
        f.hadOwn = r->hasOwnMaterial();
        f.alpha0 = r->renderMaterial()->color.a;
        if (!f.hadOwn) TakeCopy(*r);
        faded_.push_back(std::move(f));
        it = faded_.end() - 1;
      }
      it->hit = true;
    }
  }
  const float step = fadeSeconds > 0 ? world().time().unscaledDeltaTime / fadeSeconds : 1.0f;
  for (size_t i = 0; i < faded_.size();) {
    Faded& f = faded_[i];
    MeshRenderer* r = f.renderer.get();
    if (!r) {
      faded_.erase(faded_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const float wanted = f.hit ? fadedAlpha : 1.0f;
    f.share = wanted < f.share ? std::max(wanted, f.share - step) : std::min(wanted, f.share + step);
    if (!f.hit && f.share >= 1) {
      Restore(f);
      faded_.erase(faded_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Material& own = r->material();
    Color c = own.color;
    c.a = f.alpha0 * f.share;
    if (c.a != own.color.a) own.SetColor(c);
    ++i;
  }
}

void OcclusionFade::TakeCopy(MeshRenderer& r) {
  const std::shared_ptr<Material>& from = r.sharedMaterial ? r.sharedMaterial : DefaultMaterial();
  Copy* slot = nullptr;
  for (size_t i = 0; i < copies_.size();) {
    MeshRenderer* owner = copies_[i].renderer.get();
    if (!owner) {  // its renderer is gone: so is the need for the copy
      copies_[i] = std::move(copies_.back());
      copies_.pop_back();
      continue;
    }
    if (owner == &r) slot = &copies_[i];
    ++i;
  }
  // A copy is only reused while its source is unchanged (a texture or colour
  // set since bumps the version); the plain fields are taken over anyway, as
  // a version does not follow them.
  if (slot && slot->source == from.get() && slot->sourceVersion == from->version()) {
    Material& m = *slot->material;
    m.shader = from->shader;
    m.textureScale = from->textureScale;
    m.textureOffset = from->textureOffset;
    m.decal = from->decal;
    m.SetColor(from->color);  // also bumps the version, for whoever caches by it
    r.UseOwnMaterial(slot->material);
    return;
  }
  if (!slot) {
    copies_.push_back({});
    slot = &copies_.back();
    slot->renderer = &r;
  }
  slot->source = from.get();
  slot->sourceVersion = from->version();
  slot->material = from->Clone();
  r.UseOwnMaterial(slot->material);
}

void OcclusionFade::Restore(Faded& f) {
  MeshRenderer* r = f.renderer.get();
  if (!r) return;
  if (f.hadOwn) {
    Color c = r->material().color;
    c.a = f.alpha0;
    r->material().SetColor(c);
  } else {
    r->SetSharedMaterial(f.shared);
  }
}

void OcclusionFade::OnDisable() {
  for (Faded& f : faded_) Restore(f);
  faded_.clear();
}

}  // namespace eng

ENG_REGISTER_COMPONENT(eng::OcclusionFade)
