/*
 * Bakes copies of small meshes into world-space vertices on the CPU and draws ranges of the
 * resulting stream. Begin empties the two CPU vectors, Append adds one run and returns the index
 * position that Draw later needs, and Upload sends the lot to the GPU once the last run is in. The
 * returned positions hold until the next Begin.
 */
#include "engine/render/gl/gl_merged.h"

#include <algorithm>

#include "engine/render/gl/gl_resource_cache.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

namespace eng::gl {

MergedStream::~MergedStream() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void MergedStream::Init() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(kAttribPosition, 3, stride, offsetof(Vertex, position));
  FloatAttribute(kAttribNormal, 3, stride, offsetof(Vertex, normal));
  FloatAttribute(kAttribUv, 2, stride, offsetof(Vertex, uv));
  FloatAttribute(kAttribColor, 4, stride, offsetof(Vertex, color));
  // The model matrix attributes stay disabled: they read the constant
  // values set in Draw.
  glBindVertexArray(0);
}

void MergedStream::Begin() {
  // Clearing keeps the vectors' storage, so a steady scene stops allocating after a few frames.
  vertices_.clear();
  indices_.clear();
}

size_t MergedStream::Append(const MeshData& mesh, const DrawItem* const* items, size_t count) {
  const size_t firstIndex = indices_.size();
  for (size_t k = 0; k < count; ++k) {
    const DrawItem& item = *items[k];
    const float* m = item.model.m;  // column-major
    const Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    // The cofactor matrix keeps normals perpendicular under non-uniform
    // scale, as the mesh programs do; they normalise per pixel.
    const Vec3 n0 = Cross(c1, c2), n1 = Cross(c2, c0), n2 = Cross(c0, c1);
    const Color& col = item.material->color;
    // Mesh indices count from the copy's own first vertex, so they are shifted: if 24 vertices are
    // already in the stream, index 5 becomes 29.
    const auto base = static_cast<uint32_t>(vertices_.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
      const Vec3 p = mesh.positions[v];
      // A mesh may carry fewer normals or UVs than positions; the missing ones become straight up
      // and Vec2{}.
      const Vec3 n = v < mesh.normals.size() ? mesh.normals[v] : Vec3::up();
      const Vec2 uv = v < mesh.uvs.size() ? mesh.uvs[v] : Vec2{};
      const Vec3 wp = c0 * p.x + c1 * p.y + c2 * p.z + Vec3{m[12], m[13], m[14]};
      // With x scaled by 2, n0, n1 and n2 are (1,0,0), (0,2,0) and (0,0,2). Normal (1,1,0) becomes
      // (1,2,0), still at right angles to the surface direction (1,-1,0), which is now (2,-1,0).
      const Vec3 wn = n0 * n.x + n1 * n.y + n2 * n.z;
      vertices_.push_back({{wp.x, wp.y, wp.z}, {wn.x, wn.y, wn.z}, {uv.x, uv.y}, {col.r, col.g, col.b, col.a}});
    }
    for (uint32_t i : mesh.indices) indices_.push_back(base + i);
  }
  return firstIndex;
}

void MergedStream::Upload() {
  if (indices_.empty()) return;
  glBindVertexArray(vao_);
  const size_t vertexBytes = vertices_.size() * sizeof(Vertex);
  const size_t indexBytes = indices_.size() * sizeof(uint32_t);
  vertexCapacity_ = std::max(vertexCapacity_, vertexBytes);
  indexCapacity_ = std::max(indexCapacity_, indexBytes);
  // Orphan, then fill: the previous frame's draws may still read the old stores.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices_.data());
  // The index buffer needs no bind here, because the VAO bound above remembers it from Init.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices_.data());
  glBindVertexArray(0);
}

void MergedStream::Draw(size_t firstIndex, size_t indexCount) const {
  glBindVertexArray(vao_);
  // Generic attribute values are context state: set each time, since the
  // instanced path points these locations at arrays in other VAOs only.
  glVertexAttrib4f(kAttribModel + 0, 1, 0, 0, 0);
  glVertexAttrib4f(kAttribModel + 1, 0, 1, 0, 0);
  glVertexAttrib4f(kAttribModel + 2, 0, 0, 1, 0);
  glVertexAttrib4f(kAttribModel + 3, 0, 0, 0, 1);
  // The last argument is a byte offset into the bound index buffer: index 72 lies at byte 288.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)));
}

}  // namespace eng::gl
