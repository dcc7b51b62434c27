#pragma once
// The OpenGL 3.3 backend. It owns the GPU copies of meshes and textures, the
// shadow map, the programs and the canvas font, and draws one RenderList per
// Render call into whatever framebuffer is bound on the current context (a
// window's or an offscreen one); it never creates or switches contexts.
//
// Per frame: a shadow pass from the directional light, the camera pass with
// every (mesh, look) pair drawn as one instanced call, blob shadows on the
// ground, particles as camera-facing quads, debug lines over the scene, then
// the canvas on top. A look is a material and its copies that differ only in
// colour: the colour goes with each instance. Curved built-in meshes cast
// shadows one detail level coarser than they are drawn, and are drawn coarse
// where they are small on screen, so a pair may take two calls (one per
// detail level), still independent of how many entities share it.
// Everything it needs from the CPU side is read during Render; nothing in
// the list is kept.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_settings.h"

namespace eng {

struct RenderList;
struct DrawItem;
class Font;

// What the last Render call did, for benchmarks and tests.
struct RenderStats {
  int drawCalls = 0;          // every pass together
  int sceneDrawCalls = 0;     // camera pass, meshes only
  int shadowDrawCalls = 0;
  int particleDrawCalls = 0;
  int canvasDrawCalls = 0;
  int lineDrawCalls = 0;      // debug lines
  int instances = 0;          // mesh instances the camera pass drew
  int shadowInstances = 0;
  int particles = 0;
  int blobDrawCalls = 0;
  int blobs = 0;              // blob shadows drawn
  int64_t triangles = 0;      // camera pass meshes
  int64_t shadowTriangles = 0;
  int culled = 0;             // items outside the camera's view
  // Milliseconds the calling thread spent submitting each part of the frame
  // (shadow, camera pass and particles; then the canvas). The rasteriser's
  // own work is not in them unless the driver stalls the caller.
  double sceneMs = 0;
  double canvasMs = 0;
};

namespace gl {
class GlMeshCache;
class GlTextureCache;
class ShadowMap;
class ParticlePainter;
class BlobPainter;
class MergedStream;
class CanvasPainter;
class LinePainter;
class ShaderProgram;
class MeshPrograms;
}  // namespace gl

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();  // frees GPU objects: the context must still be current
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current context of OpenGL 3.3 or later. Returns false with error()
  // naming what is missing; Render is then a no-op.
  bool Init(const RenderSettings& settings = {});
  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  // Font path and shadow map size; loads the font again when the path changed.
  void ApplySettings(const RenderSettings& settings);
  // Shares a font the UI already measures with (never null after Init).
  void SetFont(std::shared_ptr<const Font> font);
  const Font* font() const;

  // Draws the frame at width x height pixels (each at least 1) into the bound
  // framebuffer. The camera's own viewport size is not used here.
  void Render(const RenderList& list, int width, int height);
  // Returns once the drawing sent so far is done, not just queued: a frame
  // timed up to here includes the rasteriser's work (a benchmark's measure).
  void WaitForDrawing();
  const RenderStats& stats() const { return stats_; }

 private:
  struct Visible;
  struct Run;
  void ShadowPass(const RenderList& list, const float* lightViewProj);
  void ScenePass(const RenderList& list, int height, const float* viewProj,
                 const float* lightViewProj, bool shadows);
  size_t UploadInstances(size_t count);

  bool ready_ = false;
  std::string error_;
  RenderSettings settings_;
  RenderStats stats_;
  uint64_t frame_ = 0;

  std::unique_ptr<gl::GlMeshCache> meshes_;
  std::unique_ptr<gl::GlTextureCache> textures_;
  std::unique_ptr<gl::ShadowMap> shadowMap_;
  std::unique_ptr<gl::ParticlePainter> particles_;
  std::unique_ptr<gl::BlobPainter> blobs_;
  std::unique_ptr<gl::MergedStream> merged_, shadowMerged_;
  std::unique_ptr<gl::CanvasPainter> canvas_;
  std::unique_ptr<gl::LinePainter> lines_;
  std::unique_ptr<gl::MeshPrograms> meshPrograms_;
  std::unique_ptr<gl::ShaderProgram> depthProgram_;
  unsigned whiteTexture_ = 0;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;

  // Reused every frame so a steady scene allocates nothing.
  std::vector<Visible> visible_;
  std::vector<Run> runs_;
  std::vector<float> instanceData_;  // gl::kInstanceFloats per instance
  std::vector<const DrawItem*> mergeItems_;
};

}  // namespace eng
