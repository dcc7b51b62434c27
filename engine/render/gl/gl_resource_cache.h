#pragma once
// GPU copies of CPU meshes and textures. Entries are keyed by the object's
// address and re-uploaded when its version changes; entries not drawn for a
// while are freed, so meshes and textures that died do not pin GPU memory.
#include "engine/render/gl/gl_api.h"

#include <cstdint>
#include <unordered_map>

namespace eng {
struct MeshData;
class Texture;
}  // namespace eng

namespace eng::gl {

// Attribute locations shared by every mesh program.
inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUv = 2;
inline constexpr GLuint kAttribModel = 3;  // four columns: 3..6
inline constexpr GLuint kAttribColor = 7;  // the instance's material colour
// One instance in the instance buffer: the model matrix, then the colour.
inline constexpr size_t kInstanceFloats = 20;
inline constexpr size_t kInstanceBytes = kInstanceFloats * sizeof(float);

struct GlMesh {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  uint64_t lastUsedFrame = 0;
};

class GlMeshCache {
 public:
  ~GlMeshCache() { Clear(); }
  const GlMesh& Get(const MeshData& mesh, uint64_t frame);
  // Points the per-instance attributes of `mesh` at `offset` bytes into
  // `instanceBuffer` (kInstanceFloats per instance: 4x4 model, RGBA colour).
  static void BindInstances(const GlMesh& mesh, GLuint instanceBuffer, size_t offset);
  void Collect(uint64_t frame, uint64_t maxAge);
  void Clear();

 private:
  std::unordered_map<const MeshData*, GlMesh> meshes_;
};

class GlTextureCache {
 public:
  ~GlTextureCache() { Clear(); }
  GLuint Get(const Texture& texture, uint64_t frame);
  void Collect(uint64_t frame, uint64_t maxAge);
  void Clear();

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsedFrame = 0;
  };
  std::unordered_map<const Texture*, Entry> textures_;
};

}  // namespace eng::gl
