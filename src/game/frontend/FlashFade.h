#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A flash over a widget: each time its object is shown, its image starts at `peak` opacity and fades out
/// over `seconds` of real time, then the object hides itself again (the store card's purchase flash).
class FlashFade : public Component {
  PD_COMPONENT(FlashFade)
 public:
  float peak = 0.8f;
  float seconds = 0.45f;

  /// Shows the object, restarting the flash when it is already showing.
  void Flash();

  void onEnabled() override;
  void onFrame() override;

 private:
  float left_ = 0;
};

}  // namespace pd
