#pragma once
// GLSL 3.30 sources of the backend's programs.

namespace eng::gl {

// Meshes: uMode 0 unlit, 1 lit, 2 block. Instanced model matrix at 3..6.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Camera-facing particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Canvas quads and glyphs in window pixels.
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

inline constexpr int kMeshModeUnlit = 0;
inline constexpr int kMeshModeLit = 1;
inline constexpr int kMeshModeBlock = 2;

}  // namespace eng::gl
