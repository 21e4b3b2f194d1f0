#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/CameraView.h"
#include "engine/render/Environment.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/MeshData.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"

namespace pd {

/// Figures of the last rendered frame.
struct RenderStats {
  size_t queued = 0;     ///< draws submitted
  size_t drawn = 0;      ///< draws left after culling
  size_t drawCalls = 0;  ///< instanced GL draws issued
  size_t vertices = 0;   ///< vertices the GPU processed
};

/// Draws the 3-D scene: uploaded meshes drawn by instancing from the frame's queue, flat-lit by one
/// directional light and ambient light, faded by fog, behind it a sky gradient. Needs a current GL context.
class Renderer3D {
 public:
  Renderer3D() = default;
  ~Renderer3D();
  Renderer3D(const Renderer3D&) = delete;
  Renderer3D& operator=(const Renderer3D&) = delete;

  /// Compiles the shaders and makes the shared buffers; false with the reason in error when the driver refuses.
  bool init(std::string& error);

  /// Uploads a mesh and returns its id (0 is never used).
  uint32_t addMesh(const MeshData& mesh);
  /// Frees an uploaded mesh.
  void removeMesh(uint32_t id);
  /// The shared mesh of a primitive; capsules are kept per height in diameters (rounded to 0.05). Distant
  /// round shapes take a coarser mesh.
  uint32_t primitiveMesh(PrimitiveKind kind, float capsuleHeight = 2.0f, bool distant = false);
  /// Radius of a mesh's bounding sphere around its origin.
  float meshRadius(uint32_t id) const;

  /// The frame's draws; fill it between frames with draw().
  RenderQueue& queue() { return queue_; }
  /// Queues a mesh with a transform, colour and optional surface texture.
  void draw(uint32_t mesh, const glm::mat4& model, const glm::vec4& color, ImagePtr texture = nullptr);

  /// Clears the viewport and draws the queued scene through a camera, then empties the queue.
  void render(const CameraView& camera, const Environment& env, int width, int height);
  /// Clears to the sky's horizon colour when no camera is active.
  void renderEmpty(const Environment& env, int width, int height);

  /// The texture cache, shared with the 2-D layer.
  GlTextureCache& textures() { return textures_; }
  /// Figures of the last frame.
  const RenderStats& stats() const { return stats_; }

  /// Whether the bottom rows a plain level ground fills unfogged are given by the clear instead of drawing
  /// the ground there (on by default; off draws every ground in full, to compare the two).
  void setFillNearGround(bool on) { fillNearGround_ = on; }
  /// The window rows, from the bottom, the last frame filled that way.
  int nearGroundRows() const { return groundRows_; }

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    float radius = 0.0f;
    glm::vec3 lo{0.0f}, hi{0.0f};  // the mesh's own box
  };
  void drawBatches(bool translucent, const glm::mat4& viewProj, const glm::vec3& eye, const Environment& env,
                   int width, int height);

  // The mesh programs per fog mode (None, Linear, Exponential), untextured and textured.
  static constexpr int kFogModes = 3;
  GlProgram meshPrograms_[kFogModes][2];
  GlProgram skyProgram_;
  // A ring of instance buffers: each frame writes the one the GPU finished with longest ago, in place.
  static constexpr int kRing = 3;
  GLuint instanceBuffers_[kRing] = {};
  size_t instanceCapacity_[kRing] = {};
  int ringSlot_ = 0;
  GLuint instanceBuffer_ = 0;  // this frame's
  GLuint skyVao_ = 0;
  std::map<uint32_t, Mesh> meshes_;
  std::map<int, uint32_t> primitives_;
  uint32_t nextMesh_ = 1;
  RenderQueue queue_;
  GlTextureCache textures_;
  RenderStats stats_;
  bool fillNearGround_ = true;
  int groundRows_ = 0;
};

}  // namespace pd
