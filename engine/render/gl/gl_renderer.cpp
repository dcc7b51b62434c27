#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/font.h"
#include "engine/render/gl/gl_blobs.h"
#include "engine/render/gl/gl_canvas.h"
#include "engine/render/gl/gl_math.h"
#include "engine/render/gl/gl_merged.h"
#include "engine/render/gl/gl_mesh_programs.h"
#include "engine/render/gl/gl_lines.h"
#include "engine/render/gl/gl_particles.h"
#include "engine/render/gl/gl_resource_cache.h"
#include "engine/render/gl/gl_shader.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/gl/gl_shadow_map.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

namespace eng {
namespace {

// GPU copies not drawn for this many frames are freed (checked now and then).
constexpr uint64_t kCacheMaxAge = 300;
// Sweeps are rarer than the age limit, so a copy can outlive its last use by almost 900 frames:
// last drawn in frame 301, it is 299 old at the sweep in 600 and goes at 1200.
constexpr uint64_t kCacheCollectEvery = 600;
// Instances whose bounding sphere is smaller than this radius on screen are
// drawn with the coarse version of their mesh.
constexpr float kCoarseBelowPixels = 28;

// Six clip planes taken from the rows of a view-projection matrix, their normals pointing inwards.
// A point is inside when its signed distance to each plane is not negative.
struct Frustum {
  glm::vec4 planes[6];

  explicit Frustum(const glm::mat4& m) {
    // glm indexes by column first, so a row has to be gathered from four columns.
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // Clip space keeps -w <= x <= w, so the left plane is x + w >= 0, row 3 plus row 0, and the
    // right one is w - x >= 0; y and z follow the same pattern.
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(3) + row(2);
    planes[5] = row(3) - row(2);
    // Unit normals once here, not a square root per plane per item.
    for (glm::vec4& p : planes) {
      const float len = glm::length(glm::vec3(p));
      if (len > 0) p /= len;
    }
  }
  // Errs towards drawing: a sphere just outside a corner of the frustum can pass every plane, but
  // one that reaches into it is not rejected.
  bool Overlaps(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
  }
};

// Bounding sphere of a mesh under a model matrix.
void WorldSphere(const MeshData& mesh, const glm::mat4& model, glm::vec3& center, float& radius) {
  center = glm::vec3(model * glm::vec4(gl::ToGlm(mesh.bounds.center), 1));
  // The largest axis scale is used, so the sphere still covers the mesh under non-uniform scale.
  // Extents (3, 4, 0) have length 5, and a model scaled by (1, 2, 1) gives radius 10.
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  radius = glm::length(gl::ToGlm(mesh.bounds.extents)) * scale;
}

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Judged by the material colour's alpha alone; alpha inside a texture does not make an item
// transparent.
bool IsTransparent(const Material& m) { return m.color.a < 0.999f; }

// Materials that draw alike but for their colour share one instanced call;
// the colour travels with each instance. Orders materials so that those
// drawing alike sit together.
bool LookLess(const Material& a, const Material& b) {
  if (a.lookId() != b.lookId()) return a.lookId() < b.lookId();
  if (a.textureScale.x != b.textureScale.x) return a.textureScale.x < b.textureScale.x;
  if (a.textureScale.y != b.textureScale.y) return a.textureScale.y < b.textureScale.y;
  if (a.textureOffset.x != b.textureOffset.x) return a.textureOffset.x < b.textureOffset.x;
  if (a.textureOffset.y != b.textureOffset.y) return a.textureOffset.y < b.textureOffset.y;
  return a.decal < b.decal;
}

// Two materials tie when neither sorts before the other; the shader is compared separately because
// LookLess does not look at it.
bool SameLook(const Material& a, const Material& b) {
  return &a == &b || (!LookLess(a, b) && !LookLess(b, a) && a.shader == b.shader);
}

// Model matrix and colour, as the mesh programs read an instance.
void WriteInstance(const DrawItem& item, float* out) {
  // Fills 20 floats from `out`: the matrix in 0 to 15, column by column, and the colour in 16 to
  // 19.
  std::copy_n(item.model.m, 16, out);
  const Color& c = item.material->color;
  out[16] = c.r;
  out[17] = c.g;
  out[18] = c.b;
  out[19] = c.a;
}

// What a block material samples on each kind of face, after the fallbacks
// to "_MainTex" (null draws white).
struct BlockFaces {
  const Texture* top = nullptr;
  const Texture* side = nullptr;
  const Texture* side2 = nullptr;
};

BlockFaces FacesOf(const Material& m) {
  const Texture* main = m.GetTexture(kMainTex).get();
  BlockFaces f{m.GetTexture(kTopTex).get(), m.GetTexture(kSideTex).get(), m.GetTexture(kSide2Tex).get()};
  if (!f.top) f.top = main;
  if (!f.side2) f.side2 = f.side ? f.side : main;
  if (!f.side) f.side = main;
  return f;
}

gl::MeshShading ShadingOf(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Lit: return gl::MeshShading::Lit;
    case ShaderKind::Block: return gl::MeshShading::Block;
    default: return gl::MeshShading::Unlit;
  }
}

}  // namespace

// Borrows pointers from the render list and its meshes, so an entry is good only while the Render
// call that made it is running.
struct GlRenderer::Visible {
  const DrawItem* item;
  const MeshData* mesh;  // what is drawn: the item's, or its coarse version
  uint32_t order;  // transparency and shader kind, drawn in this order
  float radius;    // of the world bounding sphere
  float depth;     // of its centre along the camera's view
};

// Consecutive visible items sharing mesh and material: one draw call.
constexpr size_t kNotMerged = static_cast<size_t>(-1);

// The half-open range [start, end) of visible_. The same positions index the uploaded instance
// data, so visible_ must keep its order once instances are written and runs are cut.
struct GlRenderer::Run {
  size_t start, end;
  bool transparent;
  float radius;  // largest member's
  float depth;   // farthest member's
  size_t mergedFirst = kNotMerged;  // first index in the merged stream, if drawn there
};

GlRenderer::GlRenderer() = default;

// Deletes the two names held directly, which needs the GL context to be current; the painters and
// streams free their own objects when their owning pointers go.
GlRenderer::~GlRenderer() {
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool GlRenderer::Init(const RenderSettings& settings) {
  if (ready_) {
    ApplySettings(settings);
    return true;
  }
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) {
    error_ = std::string("No current OpenGL context: the renderer needs ") + gl::kRequiredGl;
    return false;
  }
  if (!gl::ContextMeetsRequirement()) {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    error_ = std::string(gl::kRequiredGl) + " is required, but this context offers \"" +
             reinterpret_cast<const char*>(version) + "\" on " +
             (renderer ? reinterpret_cast<const char*>(renderer) : "an unknown renderer");
    return false;
  }

  meshes_ = std::make_unique<gl::GlMeshCache>();
  textures_ = std::make_unique<gl::GlTextureCache>();
  shadowMap_ = std::make_unique<gl::ShadowMap>();
  particles_ = std::make_unique<gl::ParticlePainter>();
  blobs_ = std::make_unique<gl::BlobPainter>();
  merged_ = std::make_unique<gl::MergedStream>();
  shadowMerged_ = std::make_unique<gl::MergedStream>();
  merged_->Init();
  shadowMerged_->Init();
  canvas_ = std::make_unique<gl::CanvasPainter>();
  lines_ = std::make_unique<gl::LinePainter>();
  meshPrograms_ = std::make_unique<gl::MeshPrograms>();
  depthProgram_ = std::make_unique<gl::ShaderProgram>();
  for (std::string e : {meshPrograms_->Init(),
                        depthProgram_->Build("depth", gl::kDepthVertex, gl::kDepthFragment),
                        particles_->Init(), blobs_->Init(), canvas_->Init(), lines_->Init()}) {
    if (!e.empty()) {
      error_ = "OpenGL shader build failed: " + e;
      return false;
    }
  }

  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenBuffers(1, &instanceBuffer_);

  settings_ = settings;
  canvas_->SetFont(Font::Shared(settings_.fontPath));
  if (settings_.shadowDistance > 0 && !shadowMap_->Ensure(settings_.shadowMapResolution))
    Log::Warning("Shadow map framebuffer is incomplete; drawing without shadows");
  error_.clear();
  ready_ = true;
  return true;
}

void GlRenderer::ApplySettings(const RenderSettings& settings) {
  // Compared before settings_ is overwritten, since the old path is lost after that. The font is
  // then looked up again only if its path changed.
  const bool fontChanged = settings.fontPath != settings_.fontPath;
  settings_ = settings;
  if (!ready_) return;
  if (fontChanged) canvas_->SetFont(Font::Shared(settings_.fontPath));
  shadowMap_->Ensure(settings_.shadowMapResolution);
}

void GlRenderer::SetFont(std::shared_ptr<const Font> font) {
  // A null font is ignored, so the current one stays in use.
  if (ready_ && font) canvas_->SetFont(std::move(font));
}

// The pointer is borrowed from the canvas painter, which shares ownership of the font; don't keep
// it across a change of font.
const Font* GlRenderer::font() const { return ready_ ? canvas_->font() : nullptr; }

// Sends the first `count` instances of instanceData_, which the caller must have filled, and
// returns their size in bytes. The store's capacity never shrinks, and instanceBuffer_ is left
// bound to GL_ARRAY_BUFFER.
size_t GlRenderer::UploadInstances(size_t count) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = count * gl::kInstanceBytes;
  instanceCapacity_ = std::max(instanceCapacity_, bytes);
  // Orphan, then fill: the previous pass may still be reading the old store.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
  return bytes;
}

void GlRenderer::WaitForDrawing() {
  // Reading a pixel back waits for everything before it; glFinish would do
  // on a desktop driver, but a browser's WebGL finish() only flushes.
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void GlRenderer::Render(const RenderList& list, int width, int height) {
  stats_ = {};
  if (!ready_) return;
  ++frame_;
  const Clock::time_point sceneStart = Clock::now();
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint target = 0, readTarget = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readTarget);

  const RenderCamera& cam = list.camera;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float nearZ = std::max(cam.nearClip, 1e-3f);
  const float farZ = std::max(cam.farClip, nearZ * 1.001f + 1e-3f);
  const glm::mat4 camWorld =
      glm::translate(glm::mat4(1), gl::ToGlm(cam.position)) * glm::mat4_cast(gl::ToGlm(cam.rotation));
  const glm::mat4 view = glm::inverse(camWorld);
  const glm::mat4 proj = glm::perspectiveLH_NO(
      glm::radians(std::clamp(cam.fieldOfView, 1.f, 179.f)), aspect, nearZ, farZ);
  const glm::mat4 viewProj = proj * view;

  glm::vec3 lightDir = gl::ToGlm(list.light.direction);
  lightDir = glm::length(lightDir) > 1e-6f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
  const bool shadows = list.shadowDistance > 0 && list.light.castShadows &&
                       list.light.intensity > 0 && shadowMap_->Ensure(settings_.shadowMapResolution);
  glm::mat4 lightViewProj(1);
  if (shadows) {
    lightViewProj = shadowMap_->Fit(cam, aspect, lightDir, list.shadowDistance);
    ShadowPass(list, glm::value_ptr(lightViewProj));
  }

  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readTarget));
  glViewport(0, 0, width, height);
  // Whoever drew before us (a window layer, a debug overlay) may have left these.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  ScenePass(list, height, glm::value_ptr(viewProj), glm::value_ptr(lightViewProj), shadows);
  stats_.blobDrawCalls = blobs_->Draw(list.blobs, viewProj);
  stats_.blobs = stats_.blobDrawCalls ? static_cast<int>(list.blobs.size()) : 0;
  // Hands the meshes to the rasteriser now: a tiling or software rasteriser
  // then shades them while particles and the canvas are still being
  // submitted, instead of starting on the whole frame at the end.
  glFlush();

  const glm::mat3 camRot = glm::mat3_cast(gl::ToGlm(cam.rotation));
  stats_.particleDrawCalls = particles_->Draw(list.particles, viewProj, camRot[0], camRot[1],
                                              *textures_, whiteTexture_, frame_, stats_.particles);
  stats_.lineDrawCalls = lines_->Draw(list.lines, viewProj);
  const Clock::time_point canvasStart = Clock::now();
  stats_.sceneMs = std::chrono::duration<double, std::milli>(canvasStart - sceneStart).count();
  stats_.canvasDrawCalls = canvas_->Draw(list.canvas, width, height, *textures_, frame_);
  stats_.canvasMs = MillisecondsSince(canvasStart);
  stats_.drawCalls = stats_.shadowDrawCalls + stats_.sceneDrawCalls + stats_.blobDrawCalls +
                     stats_.particleDrawCalls + stats_.lineDrawCalls + stats_.canvasDrawCalls;

  glBindVertexArray(0);
  glUseProgram(0);
  if (frame_ % kCacheCollectEvery == 0) {
    meshes_->Collect(frame_, kCacheMaxAge);
    textures_->Collect(frame_, kCacheMaxAge);
  }
}

// Draws the casters' depth as seen from the light. Colours and looks don't matter here, so runs
// depend on the mesh alone and are longer than in ScenePass.
void GlRenderer::ShadowPass(const RenderList& list, const float* lightViewProjPtr) {
  const glm::mat4 lightViewProj = glm::make_mat4(lightViewProjPtr);
  const Frustum frustum(lightViewProj);
  visible_.clear();
  for (const DrawItem& item : list.items) {
    if (!item.mesh || !item.material || !item.castShadows || item.mesh->indices.empty()) continue;
    glm::vec3 c;
    float r;
    WorldSphere(*item.mesh, gl::ToGlm(item.model), c, r);
    // The sphere comes from the full mesh though CoarserMesh picks what is drawn. Order and depth
    // stay 0, because this pass sorts by mesh only.
    if (frustum.Overlaps(c, r)) visible_.push_back({&item, &CoarserMesh(*item.mesh), 0, r, 0});
  }
  // Comes before the empty check, so the pass is begun even without casters: ScenePass still reads
  // the map when shadows are on.
  shadowMap_->BeginPass();
  if (visible_.empty()) return;
  // Comparing addresses gives no meaningful order, but it makes equal meshes neighbours, which is
  // what the runs need.
  std::sort(visible_.begin(), visible_.end(),
            [](const Visible& a, const Visible& b) { return a.mesh < b.mesh; });
  instanceData_.resize(visible_.size() * gl::kInstanceFloats);
  for (size_t i = 0; i < visible_.size(); ++i)
    WriteInstance(*visible_[i].item, &instanceData_[i * gl::kInstanceFloats]);
  UploadInstances(visible_.size());

  depthProgram_->Use();
  glUniformMatrix4fv(depthProgram_->Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProjPtr);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Only faces towards the light can be the nearest occluder of a closed
  // mesh; culling the rest halves the rasteriser's work.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, by slope and by a constant, so that lit surfaces
  // don't shadow themselves through rounding.
  glPolygonOffset(2.f, 4.f);
  // Runs of one mesh; tiny meshes with many copies go through the merged stream.
  runs_.clear();
  shadowMerged_->Begin();
  for (size_t start = 0; start < visible_.size();) {
    const MeshData* mesh = visible_[start].mesh;
    size_t end = start;
    while (end < visible_.size() && visible_[end].mesh == mesh) ++end;
    Run run{start, end, false, 0, 0};
    // A mesh of 24 vertices is instanced for 3 copies and merged from 4 on; one of 65 vertices is
    // instanced however many there are.
    if (mesh->positions.size() <= gl::kMergeMaxVertices && end - start >= gl::kMergeMinCopies) {
      mergeItems_.clear();
      for (size_t i = start; i < end; ++i) mergeItems_.push_back(visible_[i].item);
      run.mergedFirst = shadowMerged_->Append(*mesh, mergeItems_.data(), mergeItems_.size());
    }
    runs_.push_back(run);
    start = end;
  }
  // One upload after the last Append, since it replaces the whole stream; that is why filling and
  // drawing are separate loops.
  shadowMerged_->Upload();
  for (const Run& run : runs_) {
    const MeshData& mesh = *visible_[run.start].mesh;
    const size_t count = run.end - run.start;
    if (run.mergedFirst != kNotMerged) {
      shadowMerged_->Draw(run.mergedFirst, mesh.indices.size() * count);
    } else {
      const gl::GlMesh& gm = meshes_->Get(mesh, frame_);
      // OpenGL 3.3 has no base instance for draws, so the instance attributes are pointed at the
      // byte where this run begins.
      gl::GlMeshCache::BindInstances(gm, instanceBuffer_, run.start * gl::kInstanceBytes);
      glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(count));
    }
    ++stats_.shadowDrawCalls;
    stats_.shadowInstances += static_cast<int>(count);
    stats_.shadowTriangles += static_cast<int64_t>(mesh.triangleCount() * count);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::ScenePass(const RenderList& list, int height, const float* viewProjPtr,
                           const float* lightViewProjPtr, bool shadows) {
  const Frustum frustum(glm::make_mat4(viewProjPtr));
  const glm::vec3 eye = gl::ToGlm(list.camera.position);
  const glm::vec3 forward = gl::ToGlm(list.camera.rotation) * glm::vec3(0, 0, 1);
  // Screen pixels per unit of radius at depth 1.
  const float pixelsPerUnit = static_cast<float>(height) / 2 /
      std::tan(glm::radians(std::clamp(list.camera.fieldOfView, 1.f, 179.f)) / 2);
  visible_.clear();
  for (const DrawItem& item : list.items) {
    if (!item.mesh || !item.material || item.mesh->indices.empty()) continue;
    glm::vec3 c;
    float r;
    WorldSphere(*item.mesh, gl::ToGlm(item.model), c, r);
    if (!frustum.Overlaps(c, r)) {
      ++stats_.culled;
      continue;
    }
    const uint32_t order = (IsTransparent(*item.material) ? 16u : 0u) +
                           static_cast<uint32_t>(item.material->shader);
    const float depth = glm::dot(c - eye, forward);
    const bool small = depth > r && r * pixelsPerUnit < kCoarseBelowPixels * depth;
    visible_.push_back({&item, small ? &CoarseMesh(*item.mesh) : item.mesh, order, r, depth});
  }
  if (visible_.empty()) return;
  // Sorting by (order, look, mesh) makes each pair one contiguous run.
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
    if (a.order != b.order) return a.order < b.order;
    const Material& ma = *a.item->material;
    const Material& mb = *b.item->material;
    if (&ma != &mb) {
      if (LookLess(ma, mb)) return true;
      if (LookLess(mb, ma)) return false;
    }
    return a.mesh < b.mesh;
  });
  instanceData_.resize(visible_.size() * gl::kInstanceFloats);
  for (size_t i = 0; i < visible_.size(); ++i)
    WriteInstance(*visible_[i].item, &instanceData_[i * gl::kInstanceFloats]);
  UploadInstances(visible_.size());

  gl::MeshFrameUniforms frameUniforms;
  frameUniforms.viewProj = viewProjPtr;
  frameUniforms.lightViewProj = lightViewProjPtr;
  glm::vec3 lightDir = gl::ToGlm(list.light.direction);
  lightDir = glm::length(lightDir) > 1e-6f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
  const Color lc = list.light.color * list.light.intensity;
  const Color& amb = list.light.ambient;
  std::copy_n(glm::value_ptr(lightDir), 3, frameUniforms.lightDir);
  const float lightColor[3] = {lc.r, lc.g, lc.b}, ambient[3] = {amb.r, amb.g, amb.b};
  std::copy_n(lightColor, 3, frameUniforms.lightColor);
  std::copy_n(ambient, 3, frameUniforms.ambient);
  glActiveTexture(GL_TEXTURE0 + gl::kUnitShadow);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());

  runs_.clear();
  for (size_t start = 0; start < visible_.size();) {
    const DrawItem& first = *visible_[start].item;
    Run run{start, start, IsTransparent(*first.material), 0, -1e30f};
    while (run.end < visible_.size() && visible_[run.end].mesh == visible_[run.start].mesh &&
           visible_[run.end].order == visible_[run.start].order &&
           SameLook(*visible_[run.end].item->material, *first.material)) {
      run.radius = std::max(run.radius, visible_[run.end].radius);
      run.depth = std::max(run.depth, visible_[run.end].depth);
      ++run.end;
    }
    runs_.push_back(run);
    start = run.end;
  }
  merged_->Begin();
  for (Run& run : runs_) {
    const MeshData& mesh = *visible_[run.start].mesh;
    if (mesh.positions.size() > gl::kMergeMaxVertices || run.end - run.start < gl::kMergeMinCopies) continue;
    mergeItems_.clear();
    for (size_t i = run.start; i < run.end; ++i) mergeItems_.push_back(visible_[i].item);
    run.mergedFirst = merged_->Append(mesh, mergeItems_.data(), mergeItems_.size());
  }
  merged_->Upload();
  // Opaque: small things first, so the ground drawn last loses its hidden
  // pixels to the depth test before they are shaded (software rasterisers are
  // bound by shading). Transparent: far to near, after all opaque runs.
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.depth > b.depth;
    return a.radius < b.radius;
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  bool blending = false;
  const Material* bound = nullptr;
  // The stencil holds 1 where a decal receiver is the nearest opaque surface:
  // every opaque run writes its own mark where it passes the depth test, and
  // decals draw only over the 1s.
  enum class Stencil { Unset, Covers, Receives, Decal, Blended };
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  Stencil stencil = Stencil::Unset;
  for (const Run& run : runs_) {
    const DrawItem& first = *visible_[run.start].item;
    const Material& m = *first.material;
    Stencil wanted = m.decal == DecalRole::Receiver ? Stencil::Receives : Stencil::Covers;
    if (run.transparent) wanted = m.decal == DecalRole::Decal ? Stencil::Decal : Stencil::Blended;
    if (wanted != stencil) {
      stencil = wanted;
      switch (wanted) {
        case Stencil::Covers: glStencilFunc(GL_ALWAYS, 0, 0xff); break;
        case Stencil::Receives: glStencilFunc(GL_ALWAYS, 1, 0xff); break;
        case Stencil::Decal: glStencilFunc(GL_EQUAL, 1, 0xff); break;
        default: glStencilFunc(GL_ALWAYS, 0, 0xff); break;
      }
      glStencilMask(run.transparent ? 0x00 : 0xff);
    }
    if (run.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    if (&m != bound) {
      bound = &m;
      const Texture* main = m.GetTexture(kMainTex).get();
      gl::MeshShading shading = ShadingOf(m.shader);
      const BlockFaces faces = shading == gl::MeshShading::Block ? FacesOf(m) : BlockFaces{};
      // A block with one texture on every face (the ground) samples it once
      // a pixel instead of three times, and one whose sides share a texture
      // chooses between two: a software rasteriser runs every branch, and
      // the ground alone was a sixth of the lobby's frame.
      if (shading == gl::MeshShading::Block && faces.side == faces.side2)
        shading = faces.top == faces.side ? gl::MeshShading::BlockShared : gl::MeshShading::BlockSides;
      const gl::MeshPrograms::Program& p =
          meshPrograms_->Use(shading, main != nullptr, shadows, frame_, frameUniforms);
      glUniform4f(p.uUvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                  m.textureOffset.y);
      const auto bind = [&](int unit, const Texture* tex) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, tex ? textures_->Get(*tex, frame_) : whiteTexture_);
      };
      if (shading >= gl::MeshShading::Block) {
        bind(gl::kUnitTop, faces.top);
        if (shading != gl::MeshShading::BlockShared) bind(gl::kUnitSide, faces.side);
        if (shading == gl::MeshShading::Block) bind(gl::kUnitSide2, faces.side2);
      } else if (main) {
        bind(gl::kUnitMain, main);
      }
    }
    const MeshData& mesh = *visible_[run.start].mesh;
    const auto count = static_cast<GLsizei>(run.end - run.start);
    if (run.mergedFirst != kNotMerged) {
      merged_->Draw(run.mergedFirst, mesh.indices.size() * static_cast<size_t>(count));
    } else {
      const gl::GlMesh& gm = meshes_->Get(mesh, frame_);
      gl::GlMeshCache::BindInstances(gm, instanceBuffer_, run.start * gl::kInstanceBytes);
      glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, count);
    }
    ++stats_.sceneDrawCalls;
    stats_.instances += count;
    stats_.triangles += static_cast<int64_t>(mesh.triangleCount()) * count;
  }
  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glStencilMask(0xff);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
}

}  // namespace eng
