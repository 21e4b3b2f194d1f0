#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Keeps the count of watched-video tasks ("AdsCounter"); the tasks themselves are not offered yet.
class VideoTasks : public Component {
  PD_COMPONENT(VideoTasks)
 public:
  int counterValue = 0;

  void WatchVideo() {}
  void onStart() override;
};

}  // namespace pd
