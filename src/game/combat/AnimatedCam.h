#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

class Rigidbody;

/// A camera that flies forward on its own physics body, turns to the rotation of each "NewPos" marker it
/// passes and switches itself off at the "EndPos" marker.
class AnimatedCam : public Component {
  PD_COMPONENT(AnimatedCam)
 public:
  Ref<Rigidbody> m_Rigidbody;  ///< its own body, looked up at start
  float m_Speed = 10.0f;       ///< metres per second

  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(Ref<Object> otherCollider) override;
};

}  // namespace pd
