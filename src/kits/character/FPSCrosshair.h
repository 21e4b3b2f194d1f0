#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// The crosshair's reach, on the eye: a ray finds objects tagged "Usable". When it starts or stops resting
/// on one, the pick-up prompt is shown or hidden with the item's name (once per change); using the item
/// sends "PickUpItem" upward from the collider under the crosshair.
class FPSCrosshair : public Component {
  PD_COMPONENT(FPSCrosshair)
 public:
  float reach = 2.6f;  ///< metres from the eye an item can be used

  /// The usable item under the crosshair now, or nullptr.
  SceneObject* target() const { return target_.get(); }
  /// The name shown for the item under the crosshair ("" when none).
  const std::string& targetName() const { return name_; }
  /// The reticle the item under the crosshair asks for ("" for the normal one).
  const std::string& reticle() const { return reticle_; }
  /// Uses the item under the crosshair now; false when there is none.
  bool Use();

  void onFrame() override;
  void onDisabled() override;

 private:
  void setTarget(SceneObject* item, SceneObject* struck);
  Ref<SceneObject> target_;  // the tagged object
  Ref<SceneObject> struck_;  // the collider's object under the crosshair
  std::string name_;
  std::string reticle_;
  bool showing_ = false;  // the prompt is up
  bool useWasDown_ = false;
};

}  // namespace pd
