/*
 * Checks the built-in meshes and their coarser levels of detail. The parameterised suite runs over
 * kPrimitives and tests each shape for valid indices, unit normals, winding, bounds and a name
 * that parses back. The plain tests cover what links meshes together: CoarseMesh, CoarserMesh and
 * BuiltinMesh with a level hand out references to shared instances, so many checks compare
 * addresses rather than contents.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace eng {
namespace {

struct PrimitiveCase {
  PrimitiveMesh mesh;
  Vec3 size;     // expected bounds, full size
  // False for Plane and Quad: they are flat and pass through the origin, so the dot product of
  // position and normal is 0 there and could not pass the outward test.
  bool closed;   // every normal points away from the centre
};

const PrimitiveCase kPrimitives[] = {
    {PrimitiveMesh::Cube, {1, 1, 1}, true},     {PrimitiveMesh::Sphere, {1, 1, 1}, true},
    {PrimitiveMesh::Capsule, {1, 2, 1}, true},  {PrimitiveMesh::Cylinder, {1, 2, 1}, true},
    {PrimitiveMesh::Plane, {10, 0, 10}, false}, {PrimitiveMesh::Quad, {1, 1, 0}, false},
    {PrimitiveMesh::Cone, {1, 1, 1}, true},
};

// Each TEST_P below runs once per row of kPrimitives, so seven shapes and four tests make 28
// cases; a new row is covered without further code.
class PrimitiveMeshTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, IsWellFormed) {
  const MeshData& m = BuiltinMesh(GetParam().mesh);
  ASSERT_FALSE(m.positions.empty());
  EXPECT_EQ(m.normals.size(), m.positions.size());
  EXPECT_EQ(m.uvs.size(), m.positions.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  // Stops at the first bad index, since an index equal to the vertex count already reads past the
  // end.
  for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
  for (const Vec3& n : m.normals) EXPECT_NEAR(n.magnitude(), 1, 1e-4f);
  for (const Vec2& uv : m.uvs) {
    EXPECT_GE(uv.x, 0);
    EXPECT_LE(uv.x, 1);
    EXPECT_GE(uv.y, 0);
    EXPECT_LE(uv.y, 1);
  }
}

TEST_P(PrimitiveMeshTest, TrianglesAreClockwiseFromOutside) {
  // The backend culls counter-clockwise-from-inside faces; one flipped
  // triangle shows as a hole.
  const MeshData& m = BuiltinMesh(GetParam().mesh);
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    const Vec3 cross = Cross(b - a, c - a);
    // A triangle with two corners in one place has a cross product near zero, which points nowhere
    // and says nothing about winding.
    if (cross.magnitude() < 1e-7f) continue;  // collapsed at a pole
    const Vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    ASSERT_LT(Dot(cross, n), 0) << PrimitiveMeshName(GetParam().mesh) << " triangle " << t / 3;
  }
}

TEST_P(PrimitiveMeshTest, BoundsAndNormalsMatchTheShape) {
  const PrimitiveCase& c = GetParam();
  const MeshData& m = BuiltinMesh(c.mesh);
  EXPECT_NEAR(m.bounds.center.magnitude(), 0, 1e-4f);
  EXPECT_NEAR(m.bounds.extents.x * 2, c.size.x, 1e-3f);
  EXPECT_NEAR(m.bounds.extents.y * 2, c.size.y, 1e-3f);
  EXPECT_NEAR(m.bounds.extents.z * 2, c.size.z, 1e-3f);
  if (c.closed) {
    // Works because the shapes are convex and centred on the origin: from there, an outward normal
    // leans the same way as the vertex position.
    for (size_t i = 0; i < m.positions.size(); ++i)
      ASSERT_GT(Dot(m.positions[i], m.normals[i]), 0) << "vertex " << i;
  }
}

TEST_P(PrimitiveMeshTest, NameRoundTrips) {
  const PrimitiveMesh mesh = GetParam().mesh;
  EXPECT_EQ(ParsePrimitiveMesh(PrimitiveMeshName(mesh)), mesh);
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshTest, testing::ValuesIn(kPrimitives),
                         [](const auto& param) { return PrimitiveMeshName(param.param.mesh); });

TEST(MeshTest, UnknownNamesDoNotParse) {
  EXPECT_FALSE(ParsePrimitiveMesh("cube"));
  EXPECT_FALSE(ParsePrimitiveMesh(""));
  EXPECT_FALSE(ParsePrimitiveMesh("Torus"));
}

TEST(MeshTest, PlaneFacesUpAndQuadFacesMinusZ) {
  for (const Vec3& n : BuiltinMesh(PrimitiveMesh::Plane).normals) EXPECT_EQ(n, Vec3::up());
  for (const Vec3& n : BuiltinMesh(PrimitiveMesh::Quad).normals) EXPECT_EQ(n, Vec3::back());
}

TEST(MeshTest, CapsuleKeepsItsHeightAndRadius) {
  // The height includes both caps: 3 units in all give an extent of 1.5, not 1.5 plus the radius
  // of 0.25.
  const MeshData m = MakeCapsule(0.25f, 3);
  EXPECT_NEAR(m.bounds.extents.y, 1.5f, 1e-4f);
  EXPECT_NEAR(m.bounds.extents.x, 0.25f, 1e-4f);
  // Shorter than its two caps: becomes a sphere rather than turning inside out.
  const MeshData squat = MakeCapsule(0.5f, 0.2f);
  EXPECT_NEAR(squat.bounds.extents.y, 0.5f, 1e-4f);
}

TEST(MeshTest, CoarseMeshesHaveFewerTrianglesButTheSameSize) {
  for (PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                             PrimitiveMesh::Cone}) {
    const MeshData& full = BuiltinMesh(kind);
    const MeshData& proxy = CoarseMesh(full);
    EXPECT_LT(proxy.triangleCount(), full.triangleCount()) << PrimitiveMeshName(kind);
    EXPECT_NEAR(proxy.bounds.extents.x, full.bounds.extents.x, 1e-4f) << PrimitiveMeshName(kind);
    EXPECT_NEAR(proxy.bounds.extents.y, full.bounds.extents.y, 1e-4f) << PrimitiveMeshName(kind);
    EXPECT_NEAR(proxy.bounds.extents.z, full.bounds.extents.z, 1e-4f) << PrimitiveMeshName(kind);
  }
  // Levels are found by the mesh's address, not its shape. A private sphere equal to the built-in
  // one therefore comes back as itself, as does the cube, which has no coarser form.
  const MeshData custom = MakeSphere();  // not the built-in instance
  EXPECT_EQ(&CoarseMesh(custom), &custom);
  EXPECT_EQ(&CoarseMesh(BuiltinMesh(PrimitiveMesh::Cube)), &BuiltinMesh(PrimitiveMesh::Cube));
}

TEST(MeshTest, EveryDetailLevelIsSmallerKeepsTheSizeAndHasNoCollapsedTriangles) {
  // Walks the enum by number up to Cone, so a kind declared after Cone would not be visited.
  for (int k = 0; k <= static_cast<int>(PrimitiveMesh::Cone); ++k) {
    const auto kind = static_cast<PrimitiveMesh>(k);
    const MeshData& full = BuiltinMesh(kind);
    EXPECT_EQ(&BuiltinMesh(kind, 0), &full);
    EXPECT_EQ(&BuiltinMesh(kind, 1), &CoarseMesh(full));
    for (int level = 0; level < kMeshDetailLevels; ++level) {
      const MeshData& m = BuiltinMesh(kind, level);
      const std::string what = std::string(PrimitiveMeshName(kind)) + " level " + std::to_string(level);
      // Where a shape has no further level, two levels return the same instance and a strict
      // comparison would fail. Comparing addresses skips those: the cube, for one, is the same
      // object at levels 0 and 2.
      if (level > 0 && &m != &BuiltinMesh(kind, level - 1)) {
        EXPECT_LT(m.triangleCount(), BuiltinMesh(kind, level - 1).triangleCount()) << what;
      }
      EXPECT_NEAR(m.bounds.extents.x, full.bounds.extents.x, 1e-4f) << what;
      EXPECT_NEAR(m.bounds.extents.y, full.bounds.extents.y, 1e-4f) << what;
      EXPECT_NEAR(m.bounds.extents.z, full.bounds.extents.z, 1e-4f) << what;
      for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                   c = m.positions[m.indices[t + 2]];
        ASSERT_GT(Cross(b - a, c - a).magnitude(), 1e-7f) << what << " triangle " << t / 3;
      }
    }
  }
  EXPECT_EQ(&CoarserMesh(BuiltinMesh(PrimitiveMesh::Sphere)), &BuiltinMesh(PrimitiveMesh::Sphere, 1));
  EXPECT_EQ(&CoarserMesh(BuiltinMesh(PrimitiveMesh::Sphere, 1)), &BuiltinMesh(PrimitiveMesh::Sphere, 2));
  EXPECT_EQ(&CoarserMesh(BuiltinMesh(PrimitiveMesh::Sphere, 3)), &BuiltinMesh(PrimitiveMesh::Sphere, 3));
  // Beyond the lowest level stays the lowest; a mesh without levels is itself.
  EXPECT_EQ(&BuiltinMesh(PrimitiveMesh::Capsule, 9), &BuiltinMesh(PrimitiveMesh::Capsule, kMeshDetailLevels - 1));
  EXPECT_EQ(&BuiltinMesh(PrimitiveMesh::Cube, 2), &BuiltinMesh(PrimitiveMesh::Cube));
}

TEST(MeshTest, CopiesAndEditsGetFreshVersions) {
  MeshData a = MakeCube();
  const uint64_t v = a.version();
  MeshData b = a;
  EXPECT_NE(b.version(), v);
  // Writing to positions directly goes unnoticed until MarkChanged() is called, which must leave
  // both version and bounds up to date. The moved corner stretches x from -0.5 to 5, a span of 5.5
  // and so an extent of 2.75.
  a.positions[0] = {5, 5, 5};
  a.MarkChanged();
  EXPECT_NE(a.version(), v);
  EXPECT_NEAR(a.bounds.extents.x, (5 + 0.5f) / 2, 1e-4f);
}

}  // namespace
}  // namespace eng
