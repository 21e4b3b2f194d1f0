#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Primitives.h"

namespace pd {

/// One primitive of a composite model, placed in the model's own space.
struct ModelPiece {
  PrimitiveKind kind = PrimitiveKind::Box;
  float capsuleHeight = 2.0f;  ///< capsules: total height in diameters
  glm::mat4 transform{1.0f};
  glm::vec4 color{1.0f};
};

/// Assembles a model from primitives with a stack of joint frames, the way a rig nests bones.
class ModelBuilder {
 public:
  /// Adds pieces to out.
  explicit ModelBuilder(std::vector<ModelPiece>& out) : out_(out) {}

  /// Enters a joint: moves to pivot in the current frame and turns by Euler angles (degrees, x then y then z).
  void push(const glm::vec3& pivot, const glm::vec3& degrees = glm::vec3(0.0f));
  /// Leaves the innermost joint.
  void pop();
  /// The current frame.
  const glm::mat4& frame() const { return stack_.back(); }

  /// A box of a size centred on a point of the current frame.
  void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& color);
  /// A sphere of a diameter (optionally squashed by stretch) centred on a point.
  void sphere(const glm::vec3& centre, float diameter, const glm::vec4& color, const glm::vec3& stretch = glm::vec3(1));
  /// A limb hanging from the frame's origin along -y: a capsule of a length and thickness.
  void limb(float length, float thickness, const glm::vec4& color);
  /// A cylinder of a diameter and length centred on a point, its axis along the frame's z.
  void rodZ(const glm::vec3& centre, float diameter, float length, const glm::vec4& color);

 private:
  std::vector<ModelPiece>& out_;
  std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
};

}  // namespace pd
