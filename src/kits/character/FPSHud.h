#pragma once
#include "engine/core/Registry.h"

namespace pd {

class Draw2D;
class FPSPlayer;

/// The kit's head-up display, drawn over the view each frame: crosshair (opening with spread and movement,
/// the pickup reticle and name over usable items), hit marks, ammunition, grenades, health, the red flash
/// of a hit, the slow-motion vignette and the sniper scope.
class FPSHud : public Component {
  PD_COMPONENT(FPSHud)
 public:
  bool showAmmo = true;    ///< the game's own weapon display may take over
  bool showHealth = true;  ///< the game's own health bar may take over
  glm::vec4 crosshairColor{1, 1, 1, 0.9f};

  /// Draws the HUD of `player` into `draw` on a screen of `size` pixels, laid out in canvas units (used by
  /// the frame and by tests).
  void drawInto(Draw2D& draw, glm::vec2 size, const FPSPlayer& player);
  /// Screen pixels per HUD unit: the scene's first canvas's scale, else that of a 1280 x 720 reference.
  static float unitScale(glm::vec2 screen);
  /// Gap of the crosshair's arms from the centre, in canvas units, as of the last draw.
  float crosshairGap() const { return gap_; }

  void onLateFrame() override;

 private:
  void drawScope(Draw2D& draw, glm::vec2 size);
  float gap_ = 8;
};

}  // namespace pd
