#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// Hands the running activity to the maker's native cross-promotion plug-in once, when it starts, through
/// the platform's native call. No such plug-in exists on the desktop: the call is logged and nothing else
/// happens.
class crosspromo_native : public Component {
  PD_COMPONENT(crosspromo_native)
 public:
  /// The plug-in's class and its entry point, called with the activity as the only argument.
  static constexpr const char* kPluginClass = "com.vireo.custom.vireoapilib.ads";
  static constexpr const char* kPluginMethod = "Call";

  void launch();
  void onStart() override { launch(); }
};

}  // namespace pd
