#pragma once
#include "engine/core/SceneObject.h"
#include "kits/controls/HealthGauge.h"

namespace pd {

class Draw2D;
class FPSCrosshair;
class FPSPlayer;
class PlayerWeapons;
class Weapon;

/// The kit's head-up display, drawn over the view each frame: crosshair (opening with spread and movement,
/// the pickup reticle and name over usable items), the hit marker, where the last hit came from,
/// ammunition, grenades, health, the red edges of a hit, the slow-motion edges and the sniper scope.
/// Nothing of it is drawn while a full-screen panel covers play (HudCover).
class FPSHud : public Component {
  PD_COMPONENT(FPSHud)
 public:
  bool showAmmo = true;      ///< the game's own weapon display may take over
  bool showHealth = true;    ///< the game's own health bar may take over
  bool showHitFlash = true;  ///< the game's own blood overlay may take over
  glm::vec4 crosshairColor{1, 1, 1, 0.9f};

  /// Seconds the hit marker shows after a round hurts something.
  static constexpr float kHitMarkerTime = 0.3f;

  /// Draws the HUD of `player` into `draw` on a screen of `size` pixels, laid out in canvas units (used by
  /// the frame and by tests).
  void drawInto(Draw2D& draw, glm::vec2 size, const FPSPlayer& player);
  /// Screen pixels per HUD unit: the scene's first canvas's scale, else that of a 1280 x 720 reference.
  static float unitScale(glm::vec2 screen);
  /// Radius of the scope's sight on a screen of `size` pixels.
  static float scopeRadius(glm::vec2 size);

  void onLateFrame() override;

 private:
  struct Frame;  // what one draw needs, gathered once
  void drawEdges(Frame& f);
  void drawHitDirection(Frame& f);
  void drawScope(Frame& f);
  void drawCrosshair(Frame& f);
  void drawHitMarker(Frame& f);
  void drawAmmo(Frame& f);
  void drawHealth(Frame& f);
  float gap_ = 8;
  HealthGauge::Follower health_;
};

}  // namespace pd
