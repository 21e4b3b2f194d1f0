#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace pd {

/// The look of the on-screen controls and the game's buttons, drawn from shapes: a round control (or a
/// rounded box) with a rim and an icon, or an arrow that points a tutorial prompt at its control. Its
/// colour (Graphic::color) fills the shape; a button on the same object tints it while pressed.
class ControlGraphic : public Graphic {
  PD_COMPONENT(ControlGraphic)
 public:
  /// "circle" (the largest circle in its rectangle), "rounded" (a box with round corners), "arrow"
  /// (from the rectangle's `from` point to its `to` point) or "vignette" (its colour at the rectangle's
  /// edges fading inwards over `edgeDepth`).
  std::string shape = "circle";
  /// Icon over the shape: fire, zoom, jump, crouch, reload, grenade, weapon, pause, use, play, home, ride,
  /// dismount, health, stick, gun, or none.
  std::string icon;
  glm::vec4 rimColor{1, 1, 1, 0.55f};
  float rimWidth = 3;            ///< canvas units; 0 draws no rim
  glm::vec4 iconColor{1, 1, 1, 0.95f};
  float iconSize = 0.55f;        ///< icon radius as a share of the shape's radius
  float cornerRadius = 18;       ///< "rounded": canvas units
  glm::vec2 from{0, 0.5f};       ///< "arrow": start and tip, 0..1 across the rectangle
  glm::vec2 to{1, 0.5f};
  float arrowWidth = 6;          ///< "arrow": stroke width in canvas units
  float edgeDepth = 0.22f;       ///< "vignette": depth of the band as a share of the shorter side

  void draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) override;

  /// Draws one icon centred at `c` with radius `r` (screen pixels); unknown names draw nothing. For the
  /// HUD and tests as well as the controls.
  static void drawIcon(Draw2D& d, const std::string& icon, glm::vec2 c, float r, const glm::vec4& color);
  /// A box with round corners (screen pixels), filled, or only its frame `frame` pixels wide.
  static void roundedBox(Draw2D& d, const Rect2D& r, float radius, const glm::vec4& color, float frame = 0);
};

}  // namespace pd
