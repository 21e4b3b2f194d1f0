#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A waiting sign: the images of its children (dots laid out in a ring) light up one after another, round
/// and round, on real time, so a cover that holds the screen for a few seconds never looks frozen.
class DotSpinner : public Component {
  PD_COMPONENT(DotSpinner)
 public:
  float period = 1.0f;  ///< seconds for the light to go once round

  void onFrame() override;
};

}  // namespace pd
