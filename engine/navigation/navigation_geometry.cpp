// What a surface's mesh is made from: the static solid colliders of its
// hierarchy as triangles (boxes exactly, spheres and capsules as low
// polyhedra), and for obstacles also their outline seen from above.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/trig.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

using detour::NavFootprint;
using detour::NavGeometry;

int32_t AddVertex(NavGeometry& g, Vec3 v) {
  g.vertices.insert(g.vertices.end(), {v.x, v.y, v.z});
  return static_cast<int32_t>(g.vertices.size() / 3 - 1);
}

Vec3 VertexAt(const NavGeometry& g, int32_t i) {
  const float* p = &g.vertices[static_cast<size_t>(i) * 3];
  return {p[0], p[1], p[2]};
}

// One triangle of a convex shape around `inside`, wound so that its normal
// points away from it (the winding Recast reads slopes from).
void AddTriangle(NavGeometry& g, int32_t a, int32_t b, int32_t c, Vec3 inside, bool walkable) {
  const Vec3 pa = VertexAt(g, a), pb = VertexAt(g, b), pc = VertexAt(g, c);
  const Vec3 n = Cross(pb - pa, pc - pa);
  if (n.sqrMagnitude() < 1e-12f) return;
  // Recast takes (b - a) x (c - a) as the normal; a convex shape's faces
  // point away from any point inside it.
  const Vec3 out = (pa + pb + pc) * (1.0f / 3) - inside;
  if (Dot(n, out) < 0) std::swap(b, c);
  g.triangles.insert(g.triangles.end(), {a, b, c});
  g.walkable.push_back(walkable ? 1 : 0);
}

void AddBox(NavGeometry& g, const ColliderGeometry& s, bool walkable) {
  const Vec3 h = s.shape.halfExtents;
  int32_t v[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    v[i] = AddVertex(g, s.center + s.rotation * local);
  }
  // Each face by the axis bit it holds fixed and its side.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    AddTriangle(g, v[f[0]], v[f[1]], v[f[2]], s.center, walkable);
    AddTriangle(g, v[f[0]], v[f[2]], v[f[3]], s.center, walkable);
  }
}

// A capsule (a sphere when `half` is 0) along local y, rings from top to bottom.
void AddRound(NavGeometry& g, const ColliderGeometry& s, float radius, float half, int axis,
              bool walkable) {
  constexpr int kSlices = 12, kStacks = 8;
  auto place = [&](Vec3 p) {
    const Vec3 local = axis == 0 ? Vec3{p.y, p.x, p.z} : axis == 2 ? Vec3{p.x, p.z, p.y} : p;
    return s.center + s.rotation * local;
  };
  const int32_t top = AddVertex(g, place({0, half + radius, 0}));
  std::vector<int32_t> previous(kSlices, top), current(kSlices);
  auto ring = [&](int stack, float offset) {
    const float phi = std::numbers::pi_v<float> * static_cast<float>(stack) / kStacks;
    for (int i = 0; i < kSlices; ++i) {
      const float theta = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSlices;
      current[static_cast<size_t>(i)] = AddVertex(
          g, place({radius * Sin(phi) * Cos(theta), offset + radius * Cos(phi),
                    radius * Sin(phi) * Sin(theta)}));
    }
    for (int i = 0; i < kSlices; ++i) {
      const size_t a = static_cast<size_t>(i), b = static_cast<size_t>((i + 1) % kSlices);
      AddTriangle(g, previous[a], current[a], current[b], s.center, walkable);
      if (previous[a] != previous[b])
        AddTriangle(g, previous[a], current[b], previous[b], s.center, walkable);
    }
    std::swap(previous, current);
  };
  for (int stack = 1; stack < kStacks; ++stack) {
    // The equator twice, once per cap, with the band between them.
    if (2 * stack <= kStacks) ring(stack, half);
    if (2 * stack >= kStacks) ring(stack, -half);
  }
  const int32_t bottom = AddVertex(g, place({0, -half - radius, 0}));
  for (int i = 0; i < kSlices; ++i)
    AddTriangle(g, previous[static_cast<size_t>(i)], bottom,
                previous[static_cast<size_t>((i + 1) % kSlices)], s.center, walkable);
}

// The convex outline in xz of the vertices from `first` on (monotone chain).
void AddFootprint(NavGeometry& g, size_t firstVertex, float climb) {
  std::vector<Vec3> pts;
  float minY = INFINITY, maxY = -INFINITY;
  for (size_t i = firstVertex; i < g.vertices.size() / 3; ++i) {
    const Vec3 p = VertexAt(g, static_cast<int32_t>(i));
    pts.push_back(p);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  std::sort(pts.begin(), pts.end(),
            [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  auto turn = [](Vec3 o, Vec3 a, Vec3 b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
  };
  std::vector<Vec3> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  if (hull.size() < 3) return;
  // Rounded shapes have more outline points than a footprint holds: keep
  // their bounding octagon's worth by taking every other point.
  while (hull.size() > 8) {
    std::vector<Vec3> fewer;
    for (size_t i = 0; i < hull.size(); i += 2) fewer.push_back(hull[i]);
    hull = std::move(fewer);
  }
  NavFootprint f;
  f.count = static_cast<int>(hull.size());
  for (size_t i = 0; i < hull.size(); ++i) {
    f.points[i * 3] = hull[i].x;
    f.points[i * 3 + 1] = minY;
    f.points[i * 3 + 2] = hull[i].z;
  }
  f.minY = minY - climb;
  f.maxY = maxY + climb;
  g.footprints.push_back(f);
}

void CollectUnder(const Transform& t, uint32_t walkableMask, uint32_t obstacleMask, float climb,
                  NavGeometry& g) {
  const Entity& e = t.entity();
  if (!e.activeInHierarchy()) return;
  const uint32_t bit = 1u << e.layer();
  if (bit & (walkableMask | obstacleMask)) {
    for (const auto& c : e.components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || !collider->enabled() || collider->isTrigger || collider->attachedRigidbody())
        continue;
      const bool walkable = (bit & walkableMask) != 0;
      const size_t first = g.vertices.size() / 3;
      const ColliderGeometry s = ColliderGeometry::Of(*collider);
      switch (s.shape.type) {
        case bullet::ShapeType::Box:
          AddBox(g, s, walkable);
          break;
        case bullet::ShapeType::Sphere:
          AddRound(g, s, s.shape.radius, 0, 1, walkable);
          break;
        case bullet::ShapeType::Capsule:
          AddRound(g, s, s.shape.radius, std::max(0.0f, s.shape.height * 0.5f - s.shape.radius),
                   s.shape.axis, walkable);
          break;
      }
      if (!walkable) AddFootprint(g, first, climb);
    }
  }
  for (const Transform* child : t.children())
    CollectUnder(*child, walkableMask, obstacleMask, climb, g);
}

bool MaskOf(const PhysicsWorld& pw, const std::vector<std::string>& names, uint32_t& mask,
            std::string& error) {
  mask = 0;
  for (const std::string& name : names) {
    const int layer = pw.NameToLayer(name);
    if (layer < 0) {
      error = "no layer is named \"" + name + "\" in the layer table";
      return false;
    }
    mask |= 1u << layer;
  }
  return true;
}

}  // namespace

bool NavigationWorld::Collect(const NavMeshSurface& s, NavGeometry& out, std::string& error) const {
  out.Clear();
  const NavMeshSettings& settings = s.settingsOrDefaults();
  const PhysicsWorld& pw = PhysicsWorld::Of(*world_);
  uint32_t walkable = 0, obstacles = 0;
  if (!MaskOf(pw, settings.walkable, walkable, error) ||
      !MaskOf(pw, settings.obstacles, obstacles, error))
    return false;
  CollectUnder(s.transform(), walkable, obstacles & ~walkable, settings.maxClimb, out);
  return true;
}

}  // namespace eng
