#pragma once
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/LiveList.h"
#include "engine/render/Primitives.h"

namespace pd {

/// Draws one primitive at its object: a box, sphere, capsule, cylinder or plane of a size, in a colour,
/// optionally textured. Size is in metres before the object's scale (capsule: x is the diameter, y the height).
class MeshRenderer : public Component {
  PD_COMPONENT(MeshRenderer)
 public:
  std::string shape = "box";       ///< box, sphere, capsule, cylinder or plane
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};          ///< centre relative to the object, in its local space
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  std::string texture;             ///< a name from the texture library, or empty
  bool glow = false;               ///< drawn at its own colour, unlit (flashes, sparks, fire); blends below alpha 1

  ~MeshRenderer() override;
  void onEnabled() override;
  void onDisabled() override;

  /// The shape as a kind (box for an unknown name).
  PrimitiveKind kind() const;
  /// The texture image (looked up again when the name changes).
  const ImagePtr& textureImage();
  /// The live renderers.
  static const std::vector<MeshRenderer*>& all() { return live().items(); }

  /// Binding form: change the colour ("#rrggbb" or "#rrggbbaa").
  void SetColor(std::string hex);

 private:
  static LiveList<MeshRenderer>& live();
  int32_t slot_ = -1;
  std::string loadedTexture_;
  ImagePtr image_;
};

}  // namespace pd
