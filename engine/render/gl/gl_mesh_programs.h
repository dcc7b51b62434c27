#pragma once
// The mesh programs, one per material variant: unlit or lit, block faces
// (three textures, or fewer shared), a main texture or none, shadows or none. A software rasteriser executes
// every branch of a shader for every pixel, so a uniform switch would make
// the ground pay for the block textures; separate programs pay only for what
// the material uses. Owns the programs and their uniform locations.
#include <array>
#include <cstdint>
#include <string>

#include "engine/render/gl/gl_shader.h"

namespace eng::gl {

// Per frame values every variant reads (set on a program when first used).
struct MeshFrameUniforms {
  const float* viewProj = nullptr;       // 16 floats
  const float* lightViewProj = nullptr;  // 16 floats
  float lightDir[3] = {0, -1, 0};
  float lightColor[3] = {1, 1, 1};
  float ambient[3] = {0, 0, 0};
};

// BlockShared: a block whose faces all show one texture (the ground), which
// samples it once a pixel instead of choosing among three. BlockSides: one
// texture on both kinds of side (the map's blocks), a choice of two.
enum class MeshShading : uint8_t { Unlit, Lit, Block, BlockShared, BlockSides };

// Texture units the programs sample from.
inline constexpr int kUnitMain = 0, kUnitTop = 1, kUnitSide = 2, kUnitSide2 = 3, kUnitShadow = 4;

class MeshPrograms {
 public:
  struct Program {
    ShaderProgram program;
    GLint uViewProj = -1, uLightViewProj = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1;
    GLint uUvTransform = -1;
    uint64_t frame = 0;  // the frame whose uniforms it holds
  };

  // Empty on success, otherwise the first build error.
  std::string Init();
  // Makes the variant current, with this frame's uniforms on it.
  const Program& Use(MeshShading shading, bool textured, bool shadows, uint64_t frame,
                     const MeshFrameUniforms& uniforms);

 private:
  static size_t Index(MeshShading shading, bool textured, bool shadows);
  std::array<Program, 20> programs_;
};

}  // namespace eng::gl
