/*
 * Each cache holds one GL copy per CPU object. Get makes or refreshes the copy and stamps it with
 * the frame number passed in, and Collect later frees the entries whose stamp has grown too old.
 * For meshes, Upload fixes the geometry side of the vertex array, and BindInstances then aims its
 * per-instance attributes at a caller's buffer before a draw. Uploading, collecting and clearing
 * live entries need the owning context to be current, and so do the destructors.
 */
#include "engine/render/gl/gl_resource_cache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/gl/gl_shader.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng::gl {
namespace {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// Interleaves the mesh into 32-byte vertices (normal at byte 12, uv at 24). Normals and uvs may be
// shorter than positions: the gaps get an up normal and a zero uv. Indices are copied unchecked,
// so they must stay below the position count.
void Upload(const MeshData& mesh, GlMesh& out) {
  std::vector<Vertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
  }
  // A refreshed mesh keeps its GL names and only has its buffer contents replaced.
  if (!out.vao) {
    glGenVertexArrays(1, &out.vao);
    glGenBuffers(1, &out.vertexBuffer);
    glGenBuffers(1, &out.indexBuffer);
  }
  // The vertex array has to be bound first, because it records the index buffer binding and the
  // attribute layout made below.
  glBindVertexArray(out.vao);
  glBindBuffer(GL_ARRAY_BUFFER, out.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  FloatAttribute(kAttribPosition, 3, stride, offsetof(Vertex, position));
  FloatAttribute(kAttribNormal, 3, stride, offsetof(Vertex, normal));
  FloatAttribute(kAttribUv, 2, stride, offsetof(Vertex, uv));
  // A mat4 attribute takes four locations, one per column. Divisor 1 steps them once per instance
  // rather than per vertex; their pointers are left to BindInstances, which must run before the
  // mesh is drawn.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(kAttribModel + c);
    glVertexAttribDivisor(kAttribModel + c, 1);
  }
  glEnableVertexAttribArray(kAttribColor);
  glVertexAttribDivisor(kAttribColor, 1);
  glBindVertexArray(0);
  out.indexCount = static_cast<GLsizei>(mesh.indices.size());
  out.version = mesh.version();
}

void Delete(GlMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vertexBuffer);
  glDeleteBuffers(1, &m.indexBuffer);
}

}  // namespace

// The reference stays good while other meshes are added, since unordered_map does not move its
// elements, but it dies when Collect or Clear removes the entry.
const GlMesh& GlMeshCache::Get(const MeshData& mesh, uint64_t frame) {
  GlMesh& entry = meshes_[&mesh];
  if (!entry.vao || entry.version != mesh.version()) Upload(mesh, entry);
  entry.lastUsedFrame = frame;
  return entry;
}

// Leaves the mesh's vertex array bound, ready for the draw call. The offset picks the first
// instance of a run: at 80 bytes each, instance 10 starts at 800, its matrix columns at 800, 816,
// 832 and 848 and its colour at 864.
void GlMeshCache::BindInstances(const GlMesh& mesh, GLuint instanceBuffer, size_t offset) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(kInstanceBytes);
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(kAttribModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset + c * 16));
  }
  glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offset + 64));
}

// An entry exactly maxAge frames old survives: with maxAge 100, one last used in frame 400 stays
// at 500 and goes at 501. The subtraction is unsigned, so frame must not be lower than a stamp
// already stored.
void GlMeshCache::Collect(uint64_t frame, uint64_t maxAge) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame - it->second.lastUsedFrame > maxAge) {
      Delete(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Clear() {
  for (auto& [mesh, entry] : meshes_) Delete(entry);
  meshes_.clear();
}

GLuint GlTextureCache::Get(const Texture& texture, uint64_t frame) {
  Entry& entry = textures_[&texture];
  entry.lastUsedFrame = frame;
  // A hit returns without binding the texture, while an upload leaves it bound on the active unit,
  // so callers have to bind the result themselves.
  if (entry.id && entry.version == texture.version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  entry.version = texture.version();
  glBindTexture(GL_TEXTURE_2D, entry.id);
  // An empty texture still gets valid storage: 0 x 0 becomes a single opaque white texel from the
  // 255 fill.
  const int w = std::max(texture.width(), 1), h = std::max(texture.height(), 1);
  // CPU rows run top-down; GL wants the bottom row first so v = 0 is the
  // bottom of the image, as the canvas and mesh uvs assume.
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4, 255);
  if (texture.width() > 0 && texture.height() > 0) {
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
      std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row],
                  &texture.pixels()[static_cast<size_t>(y) * row], row);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Without mipmaps the minifying filter must be set explicitly, because GL's default one expects
  // them and would leave the texture incomplete. The other branch rebuilds the chain after each
  // level 0 upload.
  if (texture.pointFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  } else {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  return entry.id;
}

void GlTextureCache::Collect(uint64_t frame, uint64_t maxAge) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsedFrame > maxAge) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextureCache::Clear() {
  for (auto& [tex, entry] : textures_) glDeleteTextures(1, &entry.id);
  textures_.clear();
}

}  // namespace eng::gl
