#pragma once
#include "engine/core/SceneObject.h"
#include "engine/render/LiveList.h"

namespace pd {

/// The sun: a directional light shining along its object's forward axis, with the scene's ambient light.
/// With several live, the first enabled one lights the scene.
class Light : public Component {
  PD_COMPONENT(Light)
 public:
  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  glm::vec4 ambientColor{0.42f, 0.46f, 0.55f, 1.0f};

  ~Light() override;
  void onEnabled() override;
  void onDisabled() override;

  /// The light of the scene, or null.
  static Light* current();
  /// Where the light travels, in world space.
  glm::vec3 direction() const;

 private:
  static LiveList<Light>& live();
  int32_t slot_ = -1;
  uint64_t enabledOrder_ = 0;
};

}  // namespace pd
