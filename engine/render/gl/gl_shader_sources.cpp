/*
 * Holds the GLSL text for meshes, the light's depth pass, blob shadows, particles and the canvas,
 * each as a vertex and a fragment stage. A pair meets through its out and in variables, so their
 * names, types and enclosing defines must change together. The mesh and depth stages also share
 * attribute locations with the kAttrib constants; the model matrix fills 3 to 6, which is why the
 * colour sits at 7.
 */
#include "engine/render/gl/gl_shader_sources.h"

namespace eng::gl {

// The mesh sources have no #version line: MeshPrograms puts one in front,
// followed by the defines of its variant (LIT, BLOCK, BLOCK_SHARED,
// BLOCK_SIDES, TEXTURED, SHADOWS).
// A software rasteriser runs both sides of every branch, so each material
// kind gets its own program rather than a uniform switch.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
flat out vec4 vColor;
#if LIT
out vec3 vNormal;
#endif
#if BLOCK || TEXTURED
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec2 vUv;
#endif
#if SHADOWS
uniform mat4 uLightViewProj;
out vec3 vLightPos;  // shadow map coordinates and depth, 0..1
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vColor = aColor;
#if LIT
  // The cofactor matrix is the inverse transpose up to scale: normals stay
  // perpendicular under non-uniform scale without a per-vertex inverse.
  mat3 m = mat3(aModel);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal;
#endif
#if BLOCK || TEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#if SHADOWS
  // The light's projection is orthographic (w stays 1), so the map
  // coordinates are affine in the vertex and interpolate exactly.
  vLightPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * world;
}
)";

// Lit returns the share of direct light that arrives: 1 outside the map, and 1 for faces turned
// away, where ndl is already zero. The bias grows as light grazes the surface, from 0.0006 head on
// to 0.0025 edge on (0.00155 at ndl 0.5), to keep a face from shadowing itself. Ambient is added
// whatever the shadow says, and alpha is left unlit. Block variants that choose by face need LIT
// too, since the choice reads n. With three textures a bottom face has x and z both 0, so it takes
// uSideTex.
const char* const kMeshFragment = R"(
#if LIT
in vec3 vNormal;
uniform vec3 uLightDir;    // the way light travels, unit length
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
#endif
#if BLOCK || TEXTURED
in vec2 vUv;
#endif
#if BLOCK_SHARED
uniform sampler2D uTopTex;
#elif BLOCK_SIDES
uniform sampler2D uTopTex;
uniform sampler2D uSideTex;
#elif BLOCK
uniform sampler2D uTopTex;
uniform sampler2D uSideTex;
uniform sampler2D uSide2Tex;
#elif TEXTURED
uniform sampler2D uMainTex;
#endif
#if SHADOWS
in vec3 vLightPos;
uniform sampler2DShadow uShadowMap;
#endif
flat in vec4 vColor;  // the material's, per instance
out vec4 fragColor;

#if SHADOWS
float Lit(float ndl) {
  vec3 p = vLightPos;
  if (ndl <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
    return 1.0;
  float bias = mix(0.0025, 0.0006, ndl);
  // One bilinear comparison (hardware 2x2 PCF): software rasterisers pay for
  // every tap, and the soft edge of a single one is enough at this scale.
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
#else
float Lit(float ndl) { return 1.0; }
#endif

void main() {
  vec4 c = vColor;
#if LIT
  vec3 n = normalize(vNormal);
#endif
#if BLOCK
  // Gradients taken outside the branch keep mip selection right at face edges.
  vec2 dx = dFdx(vUv), dy = dFdy(vUv);
#if BLOCK_SHARED
  // One texture on every face: the face's choice is moot, and the sample is
  // taken as the three-texture block takes it, so the two look alike to the
  // pixel (a plain texture() picks its mip level a little differently).
  c *= textureGrad(uTopTex, vUv, dx, dy);
#elif BLOCK_SIDES
  // Both kinds of side show one texture: a choice of two, not three.
  if (n.y > 0.5) c *= textureGrad(uTopTex, vUv, dx, dy);
  else c *= textureGrad(uSideTex, vUv, dx, dy);
#else
  if (n.y > 0.5) c *= textureGrad(uTopTex, vUv, dx, dy);
  else if (abs(n.x) >= abs(n.z)) c *= textureGrad(uSideTex, vUv, dx, dy);
  else c *= textureGrad(uSide2Tex, vUv, dx, dy);
#endif
#elif TEXTURED
  c *= texture(uMainTex, vUv);
#endif
#if LIT
  float ndl = max(dot(n, -uLightDir), 0.0);
  c.rgb *= uAmbient + uLightColor * (ndl * Lit(ndl));
#endif
  fragColor = c;
}
)";

// Takes position and model matrix at the mesh stage's locations, so the same vertex arrays serve
// both passes. uLightViewProj must be the matrix the mesh stage gets, or its lookups land
// elsewhere in the map.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Writes no colour; the depth the rasteriser stores by itself is the whole result.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Positions arrive in world space, so there is no model matrix. The corner is interpolated to give
// each pixel its place relative to the blob's centre.
const char* const kBlobVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aDarkness;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vDarkness;
void main() {
  vCorner = aCorner;
  vDarkness = aDarkness;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// d is the squared distance from the centre, so the 0.25 edge means radius 0.5. At radius 0.8, d
// is 0.64 and about 0.47 of the darkness remains. The colour is black, so the darkening comes from
// blending by alpha.
const char* const kBlobFragment = R"(#version 330 core
in vec2 vCorner;
in float vDarkness;
out vec4 fragColor;
void main() {
  float d = dot(vCorner, vCorner);
  if (d >= 1.0) discard;
  // Full darkness over the inner half, fading to nothing at the rim.
  fragColor = vec4(0.0, 0.0, 0.0, vDarkness * (1.0 - smoothstep(0.25, 1.0, d)));
}
)";

// Spreads each corner along the camera's right and up axes, scaled by the size in w, so the quad
// faces the view. Corners come already rotated: a half-unit square's corner reaches about 0.7 from
// its centre when turned. With size 2, corner (0.5, 0.5) lands one unit right and one up, given
// unit axes.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;        // rotated, -0.7..0.7, one per vertex
layout(location = 1) in vec4 aCenterSize;    // world position, size
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The cutoff lies just above 1/255, so pixels too faint to matter in an 8-bit target are dropped
// and write neither colour nor depth.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * vColor * uTint;
  if (c.a < 0.004) discard;
  fragColor = c;
}
)";

// The canvas sources have no #version line either: CanvasPainter puts one
// in front with the defines of its variant (IMAGES, GLYPHS, RADIAL: what a
// batch holds), so a batch of text and plain panels never pays for an image
// sample or an arc tangent on a rasteriser that runs every branch.
const char* const kCanvasVertex = R"(layout(location = 0) in vec2 aPosition;  // window pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocalKind;  // position inside the quad 0..1, kind, unused
layout(location = 4) in vec4 aFill;       // radial: amount, origin, clockwise, on
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out float vKind;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocalKind.xy;
  vKind = aLocalKind.z;
  vFill = aFill;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Radial fill drops pixels whose angle from the origin exceeds the amount's share of a turn. With
// origin 2 (top), clockwise, amount 0.25, the left edge's middle is a quarter turn anticlockwise,
// flips to three quarters and is discarded. The second mod brings a full turn back to 0, so the
// starting edge stays. Angles are measured in the 0..1 square, so they stretch with an oblong
// quad. A kind whose define is off draws as plain colour, hence the defines must cover all the
// batch holds. Glyph coverage scales alpha alone.
const char* const kCanvasFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in float vKind;  // 0 image, 1 glyph coverage, 2 plain colour
flat in vec4 vFill;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
#if RADIAL
  if (vFill.w > 0.5) {
    vec2 p = vLocal - 0.5;
    // Origins 0..3 are bottom, right, top, left; angles grow anticlockwise.
    float start = (vFill.y - 1.0) * (kTau / 4.0);
    float a = mod(atan(p.y, p.x) - start, kTau);
    if (vFill.z > 0.5) a = mod(kTau - a, kTau);
    if (a > vFill.x * kTau) discard;
  }
#endif
  vec4 t = vec4(1.0);
#if IMAGES
  if (vKind < 0.5) t = texture(uImage, vUv);
#endif
#if GLYPHS
  if (vKind > 0.5 && vKind < 1.5) t = vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);
#endif
  fragColor = t * vColor;
}
)";

}  // namespace eng::gl
