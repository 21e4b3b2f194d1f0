#pragma once
#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace pd {

/// How the game window opens.
struct WindowOptions {
  std::string title = "Paradrop";
  int width = 1280;   ///< in screen points; the drawable may hold more pixels on high-DPI screens
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  ///< for captures and benchmarks that need no visible window
  /// Without a display, fall back to SDL's offscreen driver (EGL), so captures work on machines with no X.
  bool allowOffscreen = false;
};

/// The SDL window with its GL context: OpenGL 3.3 core where the driver has it, else OpenGL ES 3.0.
/// F11 switches between a window and desktop fullscreen.
class Window {
 public:
  /// Opens the window and makes its context current; empty with the reason in error when that fails.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The smallest window, in screen points.
  static constexpr glm::ivec2 kMinimumSize{640, 400};
  /// The size a window of `size` is given back: at least the minimum, and never narrower than 4:3.
  static glm::ivec2 landscape(glm::ivec2 size);

  /// Reacts to the window's own events (F11, size changes into a portrait shape); true when the event was
  /// the window's alone.
  bool handleEvent(const SDL_Event& event);
  /// Switches desktop fullscreen on or off.
  void setFullscreen(bool on);
  /// Whether the window covers the screen.
  bool fullscreen() const { return fullscreen_; }
  /// Turns waiting for the display's refresh on or off; false when the driver refuses.
  bool setVsync(bool on);
  /// Whether presenting waits for the refresh.
  bool vsync() const { return vsync_; }

  /// Size of the framebuffer in pixels (larger than windowSize() on high-DPI screens).
  glm::ivec2 drawableSize() const;
  /// Size of the window in screen points.
  glm::ivec2 windowSize() const;
  /// Shows the finished frame.
  void swap();
  /// Whether the context is OpenGL ES rather than desktop GL.
  bool gles() const { return gles_; }
  /// The driver's name for its renderer, e.g. for the log.
  std::string rendererName() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  bool vsync_ = false;
  bool gles_ = false;
  bool keepsLandscape_ = false;
};

}  // namespace pd
