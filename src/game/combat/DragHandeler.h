#pragma once
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

namespace pd {

class TouchPad;

/// Relays the on-screen look pad to the kit's look component, and tells the control tutorial that a look
/// swipe happened.
class DragHandeler : public Component {
  PD_COMPONENT(DragHandeler)
 public:
  Ref<TouchPad> touchPad;
  Ref<Object> MouseLook;  ///< the kit's look component; may be unset
  glm::vec2 PointerPosition{0};

  void onFrame() override;
};

}  // namespace pd
