#include "engine/render/Window.h"

#include <SDL_stdinc.h>
#include <glm/common.hpp>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace pd {

namespace {
// The GL driver keeps small allocations for the life of the process (and drops the pointers when its module
// is unloaded); they are not the game's, so the leak checker of sanitizer builds is told to look away.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};
}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  [[maybe_unused]] DriverAllocations quiet;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video: ") + SDL_GetError();
    if (!options.allowOffscreen) return nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error += std::string("; offscreen: ") + SDL_GetError();
      return nullptr;
    }
  }
  std::unique_ptr<Window> w(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  struct Profile {
    int mask, major, minor;
    bool gles;
  };
  // Desktop GL 3.3 core first; OpenGL ES 3.0 where only EGL with GLES is offered (phones, some headless setups).
  const Profile profiles[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
  // PARADROP_GLES=1 skips desktop GL, to try the GLES path on a desktop.
  const char* forceGles = SDL_getenv("PARADROP_GLES");
  for (const Profile& p : profiles) {
    if (!p.gles && forceGles && forceGles[0] == '1') continue;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
      error = std::string("window: ") + SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) {
      w->gles_ = p.gles;
      break;
    }
    error = std::string("GL context: ") + SDL_GetError();
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) return nullptr;
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // A window the player can resize keeps a playable landscape size; captures and tests keep theirs.
  if (options.resizable && !options.hidden) SDL_SetWindowMinimumSize(w->window_, kMinimumSize.x, kMinimumSize.y);
  w->keepsLandscape_ = options.resizable && !options.hidden;
  w->fullscreen_ = options.fullscreen;
  w->setVsync(options.vsync);
  error.clear();
  return w;
}

Window::~Window() {
  [[maybe_unused]] DriverAllocations quiet;
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::landscape(glm::ivec2 size) {
  const glm::ivec2 s = glm::max(size, kMinimumSize);
  // Narrower than 4:3: widen it (a window dragged taller than wide keeps its height and grows sideways).
  if (s.x * 3 < s.y * 4) return {(s.y * 4 + 2) / 3, s.y};
  return s;
}

bool Window::handleEvent(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
    setFullscreen(!fullscreen_);
    return true;
  }
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && keepsLandscape_ && !fullscreen_) {
    // The game is laid out for landscape screens: a window pulled into a portrait shape springs back.
    const glm::ivec2 now(e.window.data1, e.window.data2), keep = landscape(now);
    if (keep != now) SDL_SetWindowSize(window_, keep.x, keep.y);
  }
  return false;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

bool Window::setVsync(bool on) {
  bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
  vsync_ = ok ? on : SDL_GL_GetSwapInterval() != 0;
  return ok;
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

std::string Window::rendererName() const {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(name ? name : "?") + " / " + (version ? version : "?");
}

}  // namespace pd
