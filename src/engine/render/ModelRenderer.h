#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/LiveList.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/PoseSource.h"

namespace pd {

/// Draws a composite model ("humanoid" soldier with a rifle, or "horse") at its object, posed from the
/// animation state of the nearest animator on the object or above it (a PoseSource, or any component with
/// the registered fields currentState and normalizedTime, and for the horse the operation GetBool). Without
/// one it plays its own state and time.
class ModelRenderer : public Component {
  PD_COMPONENT(ModelRenderer)
 public:
  std::string model = "humanoid";  ///< humanoid or horse
  glm::vec4 color{0.36f, 0.40f, 0.28f, 1.0f};           ///< uniform, or the horse's coat
  glm::vec4 secondaryColor{0.22f, 0.24f, 0.20f, 1.0f};  ///< vest and helmet, or the mane
  glm::vec4 skinColor{0.87f, 0.70f, 0.56f, 1.0f};
  bool rifle = true;
  std::string state = "Idle";  ///< used when no animator is found
  float time = 0.0f;           ///< normalised time of state; advances by itself when no animator is found
  float cycleSeconds = 1.0f;   ///< length of one pass of its own state

  ~ModelRenderer() override;
  void onEnabled() override;
  void onDisabled() override;
  void onFrame() override;

  /// The pose to draw now.
  PoseInput pose();
  /// The model's pieces in model space, in the current pose.
  const std::vector<ModelPiece>& pieces();
  /// The live model renderers.
  static const std::vector<ModelRenderer*>& all() { return live().items(); }

  /// Binding form: play a state of its own.
  void Play(std::string stateName);

 private:
  static LiveList<ModelRenderer>& live();
  Component* findAnimator();
  int32_t slot_ = -1;
  Ref<Component> animator_;
  std::vector<ModelPiece> pieces_;
};

}  // namespace pd
