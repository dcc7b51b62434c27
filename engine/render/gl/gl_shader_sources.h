#pragma once
// GLSL 3.30 sources of the backend's programs.

namespace eng::gl {

// Meshes, without a #version line: compiled once per variant with LIT, BLOCK,
// TEXTURED and SHADOWS defined to 0 or 1. Instanced model matrix at 3..6,
// instance colour at 7.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Blob shadows: flat discs on the ground.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Camera-facing particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Canvas quads and glyphs in window pixels.
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

}  // namespace eng::gl
