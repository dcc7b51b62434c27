#pragma once
// The plain description of one frame that the backend draws: a camera, one
// directional light, the meshes, the particles, debug lines and the canvas. Components fill
// it from the World each frame; it holds no ownership, so every pointer must
// outlive the Render call that reads it.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/canvas_draw_list.h"
#include "engine/render/debug_draw.h"

namespace eng {

struct MeshData;
class Material;

struct RenderCamera {
  Vec3 position;
  Quat rotation;             // the camera looks along its +z
  float fieldOfView = 60;    // vertical, degrees
  float nearClip = 0.3f;     // units
  float farClip = 1000;      // units
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  // The size the frame is meant for, in pixels (the window's). The backend
  // draws at the size passed to Render; this is for callers mapping points.
  int viewportWidth = 540;
  int viewportHeight = 960;
};

struct DirectionalLight {
  Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels, need not be unit length
  Color color = Color::white();
  float intensity = 1;
  Color ambient{0.35f, 0.35f, 0.4f, 1};
  bool castShadows = true;
};

struct DrawItem {
  const MeshData* mesh = nullptr;
  Material* material = nullptr;
  Mat4 model;  // local to world
  bool castShadows = true;
};

struct Particle {
  Vec3 position;  // world space
  float size = 1;  // width and height of the quad in units
  Color color = Color::white();
  float rotationDeg = 0;  // about the view axis
};

// A soft dark disc lying on the ground, drawn instead of a real shadow for
// things far from the camera (see LodGroup).
struct BlobShadow {
  Vec3 position;      // centre of the disc, world space
  float radius = 0.5f;  // units
  float darkness = 0.45f;  // 0..1 at the centre, fading to 0 at the rim
};

struct ParticleBatch {
  Material* material = nullptr;  // Particle kind; "_MainTex" is the sprite
  std::vector<Particle> particles;
};

struct RenderList {
  RenderCamera camera;
  DirectionalLight light;
  // Copied from RenderSettings; 0 draws no shadows this frame.
  float shadowDistance = 40;
  std::vector<DrawItem> items;
  std::vector<BlobShadow> blobs;  // drawn after the opaque meshes
  std::vector<ParticleBatch> particles;
  CanvasDrawList canvas;
  std::vector<DebugLine> lines;  // drawn over the scene, under the canvas

  // Keeps capacity, so a list refilled every frame stops allocating.
  void Clear() {
    items.clear();
    blobs.clear();
    particles.clear();
    canvas.Clear();
    lines.clear();
  }
};

}  // namespace eng
