#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

class TerroristAI;

/// The detection volume round a terrorist: the player walking into it alerts the terrorist (once).
class PlayerDetector : public Component {
  PD_COMPONENT(PlayerDetector)
 public:
  Ref<TerroristAI> _parent;  ///< the terrorist to alert (the nearest one up the hierarchy wins at start)

  void onStart() override;
  void onTriggerEnter(Ref<Object> otherCollider) override;
};

}  // namespace pd
