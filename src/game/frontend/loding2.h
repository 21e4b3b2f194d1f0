#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// The skip-only screen: its one button loads the parachute intro (build index 2).
class loding2 : public Component {
  PD_COMPONENT(loding2)
 public:
  void skip();
};

}  // namespace pd
