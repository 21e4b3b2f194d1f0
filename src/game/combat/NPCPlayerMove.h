#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pd {

class NavMeshAgent;

/// The intro's soldier running across the airfield to the helicopter on the navigation mesh. At the stop
/// trigger by the door he stops, the door opens, the picture fades and the helicopter takes off with him
/// aboard, seen from the helicopter camera.
class NPCPlayerMove : public Component {
  PD_COMPONENT(NPCPlayerMove)
 public:
  Ref<SceneObject> target;            ///< where he runs
  Ref<NavMeshAgent> agent;            ///< his path-finding agent, looked up on this object at start
  Ref<SceneObject> player1;           ///< the running soldier
  Ref<SceneObject> player2;           ///< the soldier seated in the helicopter
  Ref<SceneObject> helicopter;        ///< the helicopter with the "flyNow" animator
  Ref<SceneObject> helicopterCamera;
  Ref<SceneObject> fadeImage;         ///< the full-screen overlay with the "fade" animator
  Ref<SceneObject> startCamera;

  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(Ref<Object> otherCollider) override;

 private:
  Routine boardAndTakeOff();
  bool boarding_ = false;
};

}  // namespace pd
