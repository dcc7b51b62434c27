#pragma once
// Triangle meshes kept on the CPU. The GL backend uploads a mesh the first time
// it is drawn and again whenever its version changes.
//
// Winding: triangles are clockwise seen from outside (left-handed space), so
// Cross(b - a, c - a) points into the surface. The backend culls with that in mind.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace eng {

struct MeshBounds {
  Vec3 center;
  Vec3 extents;  // half size along each axis
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, unit length
  std::vector<Vec2> uvs;      // one per position, 0..1
  std::vector<uint32_t> indices;  // three per triangle
  MeshBounds bounds;

  MeshData();
  MeshData(const MeshData& other);
  MeshData& operator=(const MeshData& other);
  MeshData(MeshData&&) noexcept = default;
  MeshData& operator=(MeshData&&) noexcept = default;

  // Call after editing the arrays: recomputes the bounds and gives the mesh a
  // fresh version so the backend uploads it again.
  void MarkChanged();
  uint64_t version() const { return version_; }
  size_t triangleCount() const { return indices.size() / 3; }

 private:
  uint64_t version_;
};

// All generated meshes are centred on the origin unless noted. Default detail
// suits characters a few dozen pixels tall drawn by a software rasteriser;
// segment counts stay multiples of four so the silhouette reaches the full
// radius along x and z, where colliders expect it.
MeshData MakeCube(float size = 1);                      // size along every axis
MeshData MakeSphere(float radius = 0.5f, int segments = 16, int rings = 12);
// Total height includes both caps; the axis is y.
MeshData MakeCapsule(float radius = 0.5f, float height = 2, int segments = 12, int capRings = 3);
MeshData MakeCylinder(float radius = 0.5f, float height = 2, int segments = 16);
// size x size units on the XZ plane facing +y, subdivided into cells per side.
MeshData MakePlane(float size = 10, int cells = 10);
// 1x1 on the XY plane, facing -z (towards a camera at the default orientation
// looking along +z), uv (0,0) at the bottom left.
MeshData MakeQuad(float size = 1);
// Base of `radius` at y = -height/2, tip at y = +height/2.
MeshData MakeCone(float radius = 0.5f, float height = 1, int segments = 16);

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone };

const char* PrimitiveMeshName(PrimitiveMesh mesh);  // "Cube", "Sphere", ...
// Case-sensitive, as written in templates; empty for an unknown name.
std::optional<PrimitiveMesh> ParsePrimitiveMesh(std::string_view name);
// One shared instance per primitive with the default sizes above (capsule:
// radius 0.5, height 2; cylinder: radius 0.5, height 2), built on first use.
const MeshData& BuiltinMesh(PrimitiveMesh mesh);
// Levels of detail of the built-ins: 0 is BuiltinMesh(mesh); 1 the coarse
// version below; 2 low (round outline, few rings); 3 (and beyond) the
// lowest, four-sided, a dozen or two triangles for things a handful of pixels
// across. Meshes without lower levels (cube, plane, quad) come back at their
// one level. Same size at every level.
inline constexpr int kMeshDetailLevels = 4;
const MeshData& BuiltinMesh(PrimitiveMesh mesh, int detail);
// A coarse version of a curved built-in (sphere, capsule, cylinder, cone) with
// the same size; other meshes come back unchanged. The backend draws it for
// shadows and for instances only a few dozen pixels tall, where the
// difference does not show but the triangle count does.
const MeshData& CoarseMesh(const MeshData& mesh);
// One level below `mesh` if it is a curved built-in at any level above the
// lowest (full -> coarse -> lowest); anything else comes back unchanged.
// Shadows are cast with it: a shadow shows only an outline, smeared by the
// shadow map's texels.
const MeshData& CoarserMesh(const MeshData& mesh);

}  // namespace eng
