/*
 * Builds a shader program for each distinct mesh variant and makes the requested one current. Init
 * compiles them all from one source pair, switched by defines, and Use later selects one through
 * the same Index, so both agree on which variants are the same. Init must succeed before Use is
 * called.
 */
#include "engine/render/gl/gl_mesh_programs.h"

#include "engine/render/gl/gl_shader_sources.h"

namespace eng::gl {

// Maps a variant to its slot, folding switches that make no difference. Lit, textured and shadowed
// is 1 * 4 + 2 + 1 = 7. Five shadings of four slots fill the array of 20, so a new shading needs a
// larger array, and block kinds must stay at the end of the enum for the comparison below.
size_t MeshPrograms::Index(MeshShading shading, bool textured, bool shadows) {
  // Block faces always sample their own textures; unlit ones never shadow.
  if (shading >= MeshShading::Block) textured = false;
  if (shading == MeshShading::Unlit) shadows = false;
  return static_cast<size_t>(shading) * 4 + (textured ? 2 : 0) + (shadows ? 1 : 0);
}

std::string MeshPrograms::Init() {
  for (MeshShading shading :
       {MeshShading::Unlit, MeshShading::Lit, MeshShading::Block, MeshShading::BlockShared,
        MeshShading::BlockSides}) {
    for (bool textured : {false, true}) {
      for (bool shadows : {false, true}) {
        const size_t index = Index(shading, textured, shadows);
        Program& p = programs_[index];
        // For example, Block with a texture lands on the slot already built for Block without one.
        if (p.program.id()) continue;  // a variant folded into another
        const bool lit = shading != MeshShading::Unlit;
        const bool shared = shading == MeshShading::BlockShared;
        const bool sides = shading == MeshShading::BlockSides;
        const bool block = shading >= MeshShading::Block;
        const std::string prelude = std::string("#version 330 core\n#define LIT ") +
                                    (lit ? "1" : "0") + "\n#define BLOCK " + (block ? "1" : "0") +
                                    "\n#define BLOCK_SHARED " + (shared ? "1" : "0") +
                                    "\n#define BLOCK_SIDES " + (sides ? "1" : "0") +
                                    "\n#define TEXTURED " + (textured && !block ? "1" : "0") +
                                    "\n#define SHADOWS " + (shadows && lit ? "1" : "0") + "\n";
        // The first failure ends Init, leaving later variants unbuilt.
        if (std::string e = p.program.Build("mesh", kMeshVertex, kMeshFragment, prelude.c_str());
            !e.empty())
          return e;
        const ShaderProgram& sp = p.program;
        p.uViewProj = sp.Uniform("uViewProj");
        p.uLightViewProj = sp.Uniform("uLightViewProj");
        p.uLightDir = sp.Uniform("uLightDir");
        p.uLightColor = sp.Uniform("uLightColor");
        p.uAmbient = sp.Uniform("uAmbient");
        p.uUvTransform = sp.Uniform("uUvTransform");
        // Sampler units never change, so they are set once here.
        sp.Use();
        glUniform1i(sp.Uniform("uMainTex"), kUnitMain);
        glUniform1i(sp.Uniform("uTopTex"), kUnitTop);
        glUniform1i(sp.Uniform("uSideTex"), kUnitSide);
        glUniform1i(sp.Uniform("uSide2Tex"), kUnitSide2);
        glUniform1i(sp.Uniform("uShadowMap"), kUnitShadow);
      }
    }
  }
  glUseProgram(0);
  return {};
}

const MeshPrograms::Program& MeshPrograms::Use(MeshShading shading, bool textured, bool shadows,
                                               uint64_t frame, const MeshFrameUniforms& u) {
  Program& p = programs_[Index(shading, textured, shadows)];
  p.program.Use();
  // Uniform values stay with their program across switches, so one upload per frame is enough.
  // Different values passed later under the same frame number are not picked up. Slots start at
  // frame 0, so callers must count from 1, as GlRenderer does by incrementing before it draws.
  if (p.frame != frame) {
    p.frame = frame;
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, u.viewProj);
    glUniformMatrix4fv(p.uLightViewProj, 1, GL_FALSE, u.lightViewProj);
    glUniform3fv(p.uLightDir, 1, u.lightDir);
    glUniform3fv(p.uLightColor, 1, u.lightColor);
    glUniform3fv(p.uAmbient, 1, u.ambient);
  }
  // The caller sets uUvTransform itself, since it changes with the material.
  return p;
}

}  // namespace eng::gl
