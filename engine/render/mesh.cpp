#include "engine/math/trig.h"
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// Local so the generators do not wait on the math library's definitions.
Vec3 Normalize(Vec3 v) {
  const float len = v.magnitude();
  return len > 1e-6f ? v / len : Vec3::up();
}

uint64_t NextMeshVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// One point of a surface of revolution around y: radius, height, the outward
// normal in the (radius, y) plane and the v texture coordinate.
struct ProfilePoint {
  float r, y, nr, ny, v;
};

void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  const uint32_t columns = static_cast<uint32_t>(segments) + 1;
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j <= segments; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(segments);
      const float a = u * 2 * std::numbers::pi_v<float>;
      const float c = Cos(a), s = Sin(a);
      mesh.positions.push_back({p.r * c, p.y, p.r * s});
      mesh.normals.push_back(Normalize({p.nr * c, p.ny, p.nr * s}));
      mesh.uvs.push_back({u, p.v});
    }
  }
  // A band next to a pole (or a cone's tip) has one collapsed edge: half its
  // triangles have no area, and the rasteriser would still set each one up.
  const auto atAxis = [](const ProfilePoint& p) { return std::abs(p.r) < 1e-5f; };
  for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
    const bool topAtAxis = atAxis(profile[i]), bottomAtAxis = atAxis(profile[i + 1]);
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      const uint32_t a = base + i * columns + j, b = a + 1;
      const uint32_t c = a + columns, d = c + 1;
      if (!topAtAxis) mesh.indices.insert(mesh.indices.end(), {a, c, b});
      if (!bottomAtAxis) mesh.indices.insert(mesh.indices.end(), {b, c, d});
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(MeshData& mesh, float radius, float y, float facing, int segments) {
  const uint32_t center = static_cast<uint32_t>(mesh.positions.size());
  mesh.positions.push_back({0, y, 0});
  mesh.normals.push_back({0, facing, 0});
  mesh.uvs.push_back({0.5f, 0.5f});
  for (int j = 0; j <= segments; ++j) {
    const float a = static_cast<float>(j) / static_cast<float>(segments) * 2 * std::numbers::pi_v<float>;
    const float c = Cos(a), s = Sin(a);
    mesh.positions.push_back({radius * c, y, radius * s});
    mesh.normals.push_back({0, facing, 0});
    mesh.uvs.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
    mesh.indices.insert(mesh.indices.end(), {center, center + 1 + j, center + 2 + j});
}

// Generators only care about which triangles exist; this puts every one into
// the engine's winding (normal opposite to Cross(b - a, c - a)).
void FixWinding(MeshData& mesh) {
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    uint32_t* tri = &mesh.indices[t];
    const Vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]], c = mesh.positions[tri[2]];
    const Vec3 n = mesh.normals[tri[0]] + mesh.normals[tri[1]] + mesh.normals[tri[2]];
    if (Dot(Cross(b - a, c - a), n) > 0) std::swap(tri[1], tri[2]);
  }
  mesh.MarkChanged();
}

std::vector<ProfilePoint> HemisphereProfile(float radius, float centerY, bool top, int rings,
                                            float v0, float v1) {
  std::vector<ProfilePoint> points;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    // Top: from the pole (angle 90°) down to the equator; bottom: equator to pole.
    const float angle = (top ? (1 - t) : -t) * std::numbers::pi_v<float> / 2;
    const float nr = Cos(angle), ny = Sin(angle);
    points.push_back({radius * nr, centerY + radius * ny, nr, ny, v0 + (v1 - v0) * t});
  }
  return points;
}

}  // namespace

MeshData::MeshData() : version_(NextMeshVersion()) {}

MeshData::MeshData(const MeshData& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      indices(other.indices),
      bounds(other.bounds),
      version_(NextMeshVersion()) {}

MeshData& MeshData::operator=(const MeshData& other) {
  if (this != &other) {
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    indices = other.indices;
    bounds = other.bounds;
    version_ = NextMeshVersion();
  }
  return *this;
}

void MeshData::MarkChanged() {
  version_ = NextMeshVersion();
  if (positions.empty()) {
    bounds = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  bounds.center = (lo + hi) * 0.5f;
  bounds.extents = (hi - lo) * 0.5f;
}

MeshData MakeCube(float size) {
  MeshData mesh;
  const float h = size / 2;
  // Each face: its normal and the two in-plane axes that u and v follow, chosen
  // so side textures stand upright and the top reads along +z.
  struct Face {
    Vec3 n, u, v;
  };
  const std::array<Face, 6> faces = {{
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  }};
  for (const Face& f : faces) {
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    for (int k = 0; k < 4; ++k) {
      const float su = (k == 1 || k == 2) ? 1.f : -1.f;
      const float sv = (k >= 2) ? 1.f : -1.f;
      mesh.positions.push_back((f.n + f.u * su + f.v * sv) * h);
      mesh.normals.push_back(f.n);
      mesh.uvs.push_back({(su + 1) / 2, (sv + 1) / 2});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  FixWinding(mesh);
  return mesh;
}

MeshData MakeSphere(float radius, int segments, int rings) {
  MeshData mesh;
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    const float angle = (0.5f - t) * std::numbers::pi_v<float>;
    const float nr = Cos(angle), ny = Sin(angle);
    profile.push_back({radius * nr, radius * ny, nr, ny, 1 - t});
  }
  Lathe(mesh, profile, segments);
  FixWinding(mesh);
  return mesh;
}

MeshData MakeCapsule(float radius, float height, int segments, int capRings) {
  MeshData mesh;
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  height = std::max(height, 2 * radius);
  const float half = height / 2 - radius;
  // The straight part is the gap between the two hemisphere profiles.
  std::vector<ProfilePoint> profile = HemisphereProfile(radius, half, true, capRings, 1, 0.75f);
  std::vector<ProfilePoint> bottom = HemisphereProfile(radius, -half, false, capRings, 0.25f, 0);
  profile.insert(profile.end(), bottom.begin(), bottom.end());
  Lathe(mesh, profile, segments);
  FixWinding(mesh);
  return mesh;
}

MeshData MakeCylinder(float radius, float height, int segments) {
  MeshData mesh;
  segments = std::max(segments, 3);
  const float h = height / 2;
  Lathe(mesh, {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}}, segments);
  Disc(mesh, radius, h, 1, segments);
  Disc(mesh, radius, -h, -1, segments);
  FixWinding(mesh);
  return mesh;
}

MeshData MakePlane(float size, int cells) {
  MeshData mesh;
  cells = std::max(cells, 1);
  const uint32_t columns = static_cast<uint32_t>(cells) + 1;
  for (int i = 0; i <= cells; ++i) {
    for (int j = 0; j <= cells; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(cells);
      const float v = static_cast<float>(i) / static_cast<float>(cells);
      mesh.positions.push_back({(u - 0.5f) * size, 0, (v - 0.5f) * size});
      mesh.normals.push_back(Vec3::up());
      mesh.uvs.push_back({u, v});
    }
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j) {
      const uint32_t a = i * columns + j, b = a + 1, c = a + columns, d = c + 1;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, b, d, c});
    }
  }
  FixWinding(mesh);
  return mesh;
}

MeshData MakeQuad(float size) {
  MeshData mesh;
  const float h = size / 2;
  mesh.positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
  mesh.normals.assign(4, Vec3::back());
  mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  FixWinding(mesh);
  return mesh;
}

MeshData MakeCone(float radius, float height, int segments) {
  MeshData mesh;
  segments = std::max(segments, 3);
  const float h = height / 2;
  const float len = std::sqrt(radius * radius + height * height);
  const float nr = len > 0 ? height / len : 1, ny = len > 0 ? radius / len : 0;
  Lathe(mesh, {{0, h, nr, ny, 1}, {radius, -h, nr, ny, 0}}, segments);
  Disc(mesh, radius, -h, -1, segments);
  FixWinding(mesh);
  return mesh;
}

namespace {
constexpr std::array<const char*, 7> kPrimitiveNames = {"Cube",  "Sphere", "Capsule", "Cylinder",
                                                        "Plane", "Quad",   "Cone"};
}

const char* PrimitiveMeshName(PrimitiveMesh mesh) {
  return kPrimitiveNames[static_cast<size_t>(mesh)];
}

std::optional<PrimitiveMesh> ParsePrimitiveMesh(std::string_view name) {
  for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
    if (name == kPrimitiveNames[i]) return static_cast<PrimitiveMesh>(i);
  return std::nullopt;
}

const MeshData& BuiltinMesh(PrimitiveMesh mesh) {
  // Built once and never freed, so pointers to them stay valid for the
  // backend's caches for the whole run.
  static const std::array<MeshData, 7> meshes = {MakeCube(),  MakeSphere(), MakeCapsule(),
                                                 MakeCylinder(), MakePlane(), MakeQuad(),
                                                 MakeCone()};
  return meshes[static_cast<size_t>(mesh)];
}

namespace {

// The lower levels of the curved built-ins, in PrimitiveMesh order; empty
// meshes stand for the kinds that have only one level.
struct DetailLevels {
  std::array<std::array<MeshData, 7>, kMeshDetailLevels - 1> lower;  // levels 1, 2, 3
  DetailLevels() {
    const auto set = [this](int level, PrimitiveMesh kind, MeshData mesh) {
      lower[static_cast<size_t>(level - 1)][static_cast<size_t>(kind)] = std::move(mesh);
    };
    set(1, PrimitiveMesh::Sphere, MakeSphere(0.5f, 8, 6));
    set(1, PrimitiveMesh::Capsule, MakeCapsule(0.5f, 2, 8, 2));
    set(1, PrimitiveMesh::Cylinder, MakeCylinder(0.5f, 2, 8));
    set(1, PrimitiveMesh::Cone, MakeCone(0.5f, 1, 8));
    // Fewer rings, caps of one ring: the outline stays round. (Cylinders and
    // cones have no rings to lose; their level 1 stands in.)
    set(2, PrimitiveMesh::Sphere, MakeSphere(0.5f, 8, 4));
    set(2, PrimitiveMesh::Capsule, MakeCapsule(0.5f, 2, 8, 1));
    // Four sides: a few pixels across, only the size and colour show.
    set(3, PrimitiveMesh::Sphere, MakeSphere(0.5f, 4, 4));
    set(3, PrimitiveMesh::Capsule, MakeCapsule(0.5f, 2, 4, 1));
    set(3, PrimitiveMesh::Cylinder, MakeCylinder(0.5f, 2, 4));
    set(3, PrimitiveMesh::Cone, MakeCone(0.5f, 1, 4));
  }
};

const DetailLevels& Levels() {
  static const DetailLevels levels;
  return levels;
}

}  // namespace

const MeshData& BuiltinMesh(PrimitiveMesh mesh, int detail) {
  const size_t i = static_cast<size_t>(mesh);
  const DetailLevels& levels = Levels();
  for (int level = std::min(detail, kMeshDetailLevels - 1); level >= 1; --level) {
    const MeshData& m = levels.lower[static_cast<size_t>(level - 1)][i];
    if (!m.indices.empty()) return m;
  }
  return BuiltinMesh(mesh);
}

const MeshData& CoarserMesh(const MeshData& mesh) {
  for (PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                             PrimitiveMesh::Cone}) {
    for (int level = 0; level + 1 < kMeshDetailLevels; ++level)
      if (&mesh == &BuiltinMesh(kind, level)) return BuiltinMesh(kind, level + 1);
  }
  return mesh;
}

const MeshData& CoarseMesh(const MeshData& mesh) {
  for (PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                             PrimitiveMesh::Cone})
    if (&mesh == &BuiltinMesh(kind)) return BuiltinMesh(kind, 1);
  return mesh;
}

}  // namespace eng
