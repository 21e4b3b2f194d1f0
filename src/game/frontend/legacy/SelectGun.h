#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Records which guns the player has chosen ("Gun1" to "Gun3"; a choice is never taken back).
class SelectGun : public Component {
  PD_COMPONENT(SelectGun)
 public:
  /// Records gun `any` (1 to 3); other numbers do nothing.
  void SelectGunButton(int any);
};

}  // namespace pd
