#pragma once
#include <string>

#include <epoxy/gl.h>

#include "engine/render/Draw2D.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureCache.h"

namespace pd {

/// Draws a Draw2D list over the frame: the canvas is stretched over the whole viewport, alpha-blended,
/// with each batch's clip rectangle as a scissor. Needs a current GL context.
class Renderer2D {
 public:
  Renderer2D() = default;
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  /// Compiles the shaders and makes the buffers; false with the reason in error when the driver refuses.
  bool init(std::string& error);
  /// Draws the list; the canvas of canvasWidth x canvasHeight pixels covers the framebuffer of width x height.
  void render(const Draw2D& list, float canvasWidth, float canvasHeight, int width, int height,
              GlTextureCache& textures);
  /// GL draws issued by the last render().
  size_t drawCalls() const { return drawCalls_; }

 private:
  GlProgram program_, plainProgram_;  // textured runs; plain-colour runs
  static constexpr int kRing = 3;  // buffers rewritten in place, one per frame in flight
  GLuint vao_[kRing] = {}, vbo_[kRing] = {}, ibo_[kRing] = {};
  size_t vboCapacity_[kRing] = {}, iboCapacity_[kRing] = {};
  int slot_ = 0;
  size_t drawCalls_ = 0;
};

}  // namespace pd
