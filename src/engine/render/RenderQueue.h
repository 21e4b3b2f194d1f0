#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/GroundCover.h"
#include "engine/render/Image.h"

namespace pd {

/// Per-instance data as the GPU reads it: the model matrix and the colour.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 color;
};

/// One instanced draw: a mesh with a texture over a run of instances.
struct DrawBatch {
  uint32_t mesh = 0;
  ImagePtr texture;
  bool translucent = false;
  bool ground = false;  ///< a level ground under the eye (see GroundCover)
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

/// The frame's 3-D draws, gathered in any order and turned into few instanced batches: what lies outside the
/// view is dropped, opaque draws are grouped by mesh and texture (near groups and instances first), level
/// grounds under the eye come after them (nothing standing on a ground can be hidden by it, so the things on
/// it claim their pixels first), translucent draws follow far to near.
class RenderQueue {
 public:
  /// The meshes (the unit box and the unit up-facing square) whose level, eye-covering instances are grounds.
  void setGroundMeshes(uint32_t box, uint32_t plane) {
    groundBox_ = box;
    groundPlane_ = plane;
  }
  /// Forgets the previous frame's draws.
  void clear();
  /// Queues one mesh (with the radius of its bounding sphere around its origin) drawn with a transform;
  /// `bottom` is the lowest world height it reaches (unknown: anywhere).
  void add(uint32_t mesh, float meshRadius, const glm::mat4& model, const glm::vec4& color, ImagePtr texture = nullptr,
           float bottom = -INFINITY);
  /// Culls against the view and builds instances() and batches(); eye is used to order translucent draws.
  void build(const Frustum& frustum, const glm::vec3& eye);

  /// Instances in batch order.
  const std::vector<InstanceData>& instances() const { return instances_; }
  /// The batches to draw, opaque first.
  const std::vector<DrawBatch>& batches() const { return batches_; }
  /// The grounds among the drawn instances, for the sky to leave out what they cover.
  const std::vector<GroundCover>& grounds() const { return grounds_; }
  /// Whether every ground is untextured and of one colour, groundColor(), and nothing drawn reaches below
  /// the top of any: then one plain colour can stand for any of them where they are unfogged.
  bool groundsPlain() const { return !grounds_.empty() && groundsPlain_; }
  const glm::vec3& groundColor() const { return groundColor_; }
  /// Draws queued this frame, before culling.
  size_t queued() const { return items_.size(); }
  /// Whether an instance colour blends with what lies behind it: a lit alpha below 1, or a glow (alpha 2
  /// plus its opacity) below full.
  static bool translucent(const glm::vec4& color) { return color.a < 1.0f || (color.a > 2.0f && color.a < 3.0f); }

 private:
  struct Item {
    uint32_t mesh;
    float radius;
    glm::mat4 model;
    glm::vec4 color;
    ImagePtr texture;
    float bottom;                // the lowest world height it reaches
    float distance = 0.0f;       // from the eye to the bounding sphere
    float groupDistance = 0.0f;  // nearest distance of its mesh-and-texture group
    bool ground = false;
  };
  std::vector<Item> items_;
  std::vector<uint32_t> order_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> batches_;
  std::vector<GroundCover> grounds_;
  bool groundsPlain_ = false;
  glm::vec3 groundColor_{0.0f};
  uint32_t groundBox_ = 0, groundPlane_ = 0;
};

}  // namespace pd
