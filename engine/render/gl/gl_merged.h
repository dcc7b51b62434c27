#pragma once
// Many copies of one tiny mesh drawn as a single vertex stream: the copies
// are put into world space on the CPU, colour per vertex, and drawn with one
// plain (not instanced) call through the same mesh programs, their model
// matrix attributes held at identity. A software rasteriser pays a fixed
// cost for every instance of an instanced draw, more than transforming a
// few dozen vertices costs here, so crowds far away are drawn this way.
//
// Fill with Begin / Append for every merged run, Upload once, then Draw each
// run where it falls in the frame's order.
#include "engine/render/gl/gl_api.h"

#include <cstddef>
#include <vector>

namespace eng {
struct MeshData;
struct DrawItem;
}  // namespace eng

namespace eng::gl {

// Meshes up to this many vertices are merged when a run has enough copies.
inline constexpr size_t kMergeMaxVertices = 64;
inline constexpr size_t kMergeMinCopies = 4;

class MergedStream {
 public:
  ~MergedStream();
  void Init();
  void Begin();
  // Appends a copy of `mesh` per item; returns where its indices start.
  size_t Append(const MeshData& mesh, const DrawItem* const* items, size_t count);
  void Upload();
  // Draws `indexCount` indices from `firstIndex` with whatever program is current.
  void Draw(size_t firstIndex, size_t indexCount) const;

 private:
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
  };
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace eng::gl
