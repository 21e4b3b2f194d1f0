#pragma once
#include "engine/core/SceneObject.h"

#include <vector>

namespace pd {

/// The lock images of the grid level screen: levels 0 to "unlockNum" show none, every later level its lock.
class LockedLevels : public Component {
  PD_COMPONENT(LockedLevels)
 public:
  std::vector<Ref<SceneObject>> locks;  ///< one per level

  void onStart() override;
};

}  // namespace pd
