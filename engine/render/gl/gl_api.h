#pragma once
// The one place the renderer reaches OpenGL. The desktop loads OpenGL 3.3
// core through epoxy; the browser build has WebGL2, which is OpenGL ES 3.0
// with the same calls the renderer uses. Shaders are written once, for 3.3
// core; Compile() gives each a version line of the platform's own.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

#if defined(__EMSCRIPTEN__)
// What the renderer's sources say, and what replaces it: ES wants the float
// and shadow-sampler precisions declared.
inline constexpr const char kPlatformVersionLine[] =
    "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
inline constexpr const char kRequiredGl[] = "WebGL2 (OpenGL ES 3.0)";
// The page makes a WebGL2 context or none at all.
inline bool ContextMeetsRequirement() { return true; }
#else
inline constexpr const char kPlatformVersionLine[] = "#version 330 core\n";
inline constexpr const char kRequiredGl[] = "OpenGL 3.3 core";
inline bool ContextMeetsRequirement() { return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33; }
#endif
inline constexpr const char kSourceVersionLine[] = "#version 330 core\n";

}  // namespace eng::gl
