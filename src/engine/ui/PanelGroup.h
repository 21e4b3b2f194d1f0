#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// A group of widgets faded and switched together: its opacity multiplies into everything below it, and
/// nested groups combine (opacities multiply, flags must all be on) up to one that ignores its parents.
/// A group that blocks touches catches those that land on its rectangle and no widget inside it took; one
/// that does not lets touches pass through it and its widgets to whatever lies below.
class PanelGroup : public Component {
  PD_COMPONENT(PanelGroup)
 public:
  /// Opacity, 0 to 1.
  float alpha = 1.0f;
  /// Accepts input: its widgets can be operated.
  bool interactable = true;
  /// Blocks touches.
  bool blocksRaycasts = true;
  /// Starts afresh instead of combining with the groups above.
  bool ignoreParentGroups = false;
};

/// What the groups above an object (and on it) add up to.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Combines the groups on `object` and its ancestors.
  static GroupState of(const SceneObject& object);
};

}  // namespace pd
