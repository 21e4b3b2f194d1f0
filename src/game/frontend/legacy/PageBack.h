#pragma once
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

/// The back key (Escape, the gamepad's B, the phone's back button) on the classic screens: taps the back button of
/// the page on top, so the key always does what that page's own back control does.
class PageBack : public Component {
  PD_COMPONENT(PageBack)
 public:
  std::vector<Ref<SceneObject>> pages;  ///< in drawing order, the last drawn on top
  std::string button = "Back";          ///< the name of each page's back button

  /// Clicks the back button of the top-most page shown.
  void Back();
};

}  // namespace pd
