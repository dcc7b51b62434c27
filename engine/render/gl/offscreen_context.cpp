/*
 * Brings up desktop OpenGL through EGL with no surface at all, so rendering lands in a framebuffer
 * object made of two renderbuffers. Create runs the steps in a fixed order (display, API, context,
 * framebuffer) and hands sizing to Resize, which also attaches the storage. MakeCurrent is the
 * shared entry for Resize and Destroy: it binds the context first, because the GL names mean
 * something only there. ReadPixels copies the result back to memory, and WritePng passes that copy
 * on for encoding.
 */
#include "engine/render/gl/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/render/png_writer.h"

namespace eng {
namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  // A hit counts only as a whole space-separated word: searching "EGL_KHR_image" in
  // "EGL_KHR_image_base" finds '_' after the name and moves on. Testing p == list first keeps
  // p[-1] from reading before the string.
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError returns the calling thread's last error and resets it, so this must run before any
// further EGL call.
std::string EglErrorText(const char* what) {
  char code[16];
  std::snprintf(code, sizeof(code), "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

std::string OffscreenContext::Create(int width, int height) {
  Destroy();
  if (!epoxy_has_egl()) return "EGL is not available (libEGL could not be loaded)";
  // Without client extension support this query yields null, which HasExtension treats as an empty
  // list.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    return "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); install Mesa's EGL";
  // Looked up by hand: epoxy would abort when the display-less call is missing.
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) return "EGL lacks eglGetPlatformDisplayEXT";
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return EglErrorText("No EGL surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor))
    return EglErrorText("The EGL surfaceless display could not be initialised");
  // Stored only once initialised; the failures above leave the object empty.
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Destroy();
    return "EGL cannot drive desktop OpenGL here";
  }
  // EGL_SURFACE_TYPE defaults to window configs, which a surfaceless display may not have, so
  // pbuffer is requested although no pbuffer is created.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttribs, &config, 1, &configs);
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  // With no matching config, the context is requested without one.
  EGLContext context = eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR,
                                        EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    std::string text = EglErrorText("No OpenGL 3.3 core context could be created through EGL");
    Destroy();
    return text;
  }
  // Stored before it is made current, so that Destroy can release it if a later step fails.
  context_ = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // The text is built before Destroy, whose own EGL calls would replace the error code.
    std::string text = EglErrorText("The EGL context could not be made current without a surface");
    Destroy();
    return text;
  }
  // epoxy encodes the version as major * 10 + minor, so 3.3 is 33; the query needs a current
  // context.
  if (epoxy_gl_version() < 33) {
    Destroy();
    return "The EGL context does not offer OpenGL 3.3";
  }
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  // Leaves fbo_ bound, so the completeness check below tests this framebuffer.
  Resize(width, height);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Destroy();
    return "The offscreen framebuffer is incomplete";
  }
  return {};
}

void OffscreenContext::Resize(int width, int height) {
  if (!context_) return;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  MakeCurrent();
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  // New storage has undefined contents, so a resize loses the previous image. Colour and depth
  // must keep equal sizes.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glViewport(0, 0, width_, height_);
}

void OffscreenContext::MakeCurrent() {
  if (!context_) return;
  eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                 static_cast<EGLContext>(context_));
  // fbo_ is still 0 when Destroy runs after a failure early in Create.
  if (fbo_) glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void OffscreenContext::Destroy() {
  if (context_) {
    MakeCurrent();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Released first, since EGL defers destroying a context while it is current.
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   EGL_NO_CONTEXT);
    eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
  }
  // The display is not terminated: EGL hands every caller the same
  // surfaceless display, and terminating it would pull it from under any
  // other context still using it.
  display_ = context_ = nullptr;
  // Zeroed so that a second Destroy does nothing and Create can start afresh.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

// Does not switch contexts: this one must already be current. The read framebuffer binding and
// pack alignment stay changed afterwards.
std::vector<uint8_t> OffscreenContext::ReadPixels() const {
  if (!valid()) return {};
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  // GL returns the bottom row first; with height 3, output row 0 comes from row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&topDown[static_cast<size_t>(y) * row],
                &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
  return topDown;
}

bool OffscreenContext::WritePng(const std::string& path) const {
  // The qualifier is needed because the member's name hides the free function.
  return eng::WritePng(path, width_, height_, ReadPixels());
}

}  // namespace eng
