#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/System.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Window.h"

namespace pd {

class Engine;

/// Draws the scene after each frame's updates: the highest-priority live camera's view of every live mesh,
/// model and terrain, lit by the scene's light and settings, then the 2-D overlay (HUD, menus) on top.
/// Without a window (the headless run) it keeps the overlay's draw list but creates no GL context and draws
/// nothing.
class RenderSystem : public System {
 public:
  /// A system drawing into window (null: headless).
  explicit RenderSystem(std::unique_ptr<Window> window);
  ~RenderSystem() override;

  /// Adds a render system to the engine; with a window its GL resources are made now, and a failure
  /// (reported in error) leaves the system headless.
  static RenderSystem& install(Engine& engine, std::unique_ptr<Window> window, std::string* error = nullptr);
  /// The current engine's render system, or null.
  static RenderSystem* find();

  int order() const override { return 1000; }
  void render() override;

  /// Whether frames are drawn (a window exists and its renderer started).
  bool drawing() const { return window_ != nullptr && ready_; }
  /// The window, or null when headless.
  Window* window() const { return window_.get(); }

  /// The 2-D list drawn over the next frame; cleared after each frame is drawn.
  Draw2D& overlay() { return overlay_; }
  /// Size of the 2-D canvas in pixels: the window's size in screen points.
  glm::vec2 canvasSize() const;
  /// Size of the 3-D view in pixels (the window's drawable; 1280 x 720 when headless, for screen maths).
  glm::ivec2 screenSize() const;

  /// Writes the frame to a PNG after `frames` more frames have been drawn, then calls done (if given).
  void requestScreenshot(std::string path, int frames, std::function<void(bool ok)> done = {});

  /// Figures of the last frame.
  const RenderStats& stats() const { return renderer3d_.stats(); }
  /// Frames drawn so far.
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  void queueScene(const glm::vec3& eye);

  std::unique_ptr<Window> window_;
  bool ready_ = false;
  Renderer3D renderer3d_;
  Renderer2D renderer2d_;
  Draw2D overlay_;
  struct TerrainMesh {
    uint32_t mesh = 0;
    uint64_t revision = 0;
  };
  std::unordered_map<uint64_t, TerrainMesh> terrainMeshes_;
  std::string screenshotPath_;
  int screenshotFrames_ = -1;
  std::function<void(bool)> screenshotDone_;
  uint64_t framesDrawn_ = 0;
};

}  // namespace pd
