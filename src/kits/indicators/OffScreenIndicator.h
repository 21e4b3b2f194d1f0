#pragma once
#include "engine/core/SceneObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/Draw2D.h"

#include <vector>

namespace pd {

class Draw2D;

/// Kinds of target an indicator marks.
enum class IndicatorKind { Enemy = 0, Pickup = 1 };

/// The scene's off-screen indicator manager: marks each registered target with an arrow at the screen edge
/// pointing toward it while it is out of view (enemies red, pickups green), and, only when asked, a small
/// marker over it while in view. Targets that are destroyed drop out by themselves. Nothing is drawn while
/// a full-screen panel covers play (HudCover).
class OffScreenIndicator : public Component {
  PD_COMPONENT(OffScreenIndicator)
 public:
  float edgeMargin = 42;          ///< canvas units between an arrow and the screen edge
  float arrowSize = 16;
  bool markOnScreen = false;      ///< also mark targets in view (a target in plain sight needs none)
  float maximumDistance = 0;      ///< targets farther than this get no indicator; 0 for no limit
  glm::vec4 enemyColor{0.95f, 0.2f, 0.15f, 0.9f};
  glm::vec4 pickupColor{0.3f, 0.95f, 0.4f, 0.9f};
  /// On-screen controls (objects with a UiRect) that edge arrows slide out from under while they are shown.
  std::vector<Ref<SceneObject>> keepClear;

  /// The live manager of the scene, or nullptr.
  static OffScreenIndicator* instance();
  /// Adds an indicator for `target` of `kind` (0 enemy, 1 pickup) to the scene's manager; false (and
  /// nothing done) when the scene has none.
  static bool AddIndicator(const SceneObject& target, int kind);
  /// Removes the indicator of `target`; false when the scene has no manager or it had none.
  static bool RemoveIndicator(const SceneObject& target);

  /// Adds or re-kinds the indicator of a target.
  void add(const SceneObject& target, IndicatorKind kind);
  /// Removes a target's indicator; false when it had none.
  bool remove(const SceneObject& target);
  /// Indicators with a live target.
  size_t count() const;
  bool has(const SceneObject& target) const;

  /// Draws every indicator seen through `view` into `draw` on a screen of `size` pixels (the frame, tests).
  void drawInto(Draw2D& draw, glm::vec2 size, const CameraView& view) const;
  /// Screen pixels per canvas unit: the scene's first canvas's scale, else that of a 1280 x 720 reference.
  static float unitScale(glm::vec2 screen);

  void onCreated() override;
  void onDestroyed() override;
  void onLateFrame() override;

 private:
  struct Entry {
    Ref<SceneObject> target;
    IndicatorKind kind;
  };
  /// One edge marker of `size` pixels at `spot`, pointing along `angle`, with the icon of its kind.
  static void drawEdgeMarker(Draw2D& d, glm::vec2 spot, float angle, float size, const glm::vec4& col,
                             IndicatorKind kind);
  /// The screen rectangles of the shown `keepClear` controls.
  std::vector<Rect2D> clearRects() const;
  std::vector<Entry> entries_;
};

}  // namespace pd
