#pragma once
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/LiveList.h"

namespace pd {

/// A perspective camera looking along its object's forward axis. Of the cameras that are enabled on active
/// objects, the one with the highest priority renders (the most recently enabled among equals).
class Camera : public Component {
  PD_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float zoom = 1.0f;          ///< sight magnification: 2 halves the view's tangent
  float nearClip = 0.1f;
  float farClip = 600.0f;
  int priority = 0;

  ~Camera() override;
  void onEnabled() override;
  void onDisabled() override;

  /// The camera that renders now, or null when none is live.
  static Camera* current();
  /// The view this camera gives from its object's world pose.
  CameraView view() const;

  /// Binding forms: change the field of view or zoom from a button or slider.
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  void SetZoom(float factor) { zoom = factor; }

 private:
  static LiveList<Camera>& live();
  int32_t slot_ = -1;
  uint64_t enabledOrder_ = 0;
};

}  // namespace pd
