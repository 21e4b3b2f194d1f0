#pragma once
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace pd {

/// The player's health on the HUD, drawn from shapes in the look of the round controls: a rounded dark frame,
/// a round badge with a cross, and a rounded bar whose length is the fill amount and whose colour runs from
/// green through amber to red as health falls. A fall in health flashes the bar and the frame and leaves a
/// pale trail where the lost part was, shrinking after a moment; at low health the bar pulses. It is an image
/// underneath, so whatever sets an image's fill (the game's health report, the driver's `fill`) drives it.
class HealthGauge : public UiImage {
  PD_COMPONENT(HealthGauge)
 public:
  bool showValue = true;   ///< the health as a figure (the fill times 100) at the bar's end
  float lowShare = 0.3f;   ///< below this share the bar pulses red

  /// What one drawing of a gauge shows.
  struct Look {
    float fill = 1;         ///< share of health, 0..1
    float trail = 1;        ///< share the pale trail of a fall reaches (the fill when there is none)
    float flash = 0;        ///< 0..1, how strongly a fall still flashes
    bool pulse = false;     ///< low health: the bar pulses
    bool showValue = true;  ///< the figure at the bar's end
  };
  /// Follows a health share from draw to draw: notices a fall (the flash) and shrinks its trail.
  class Follower {
   public:
    /// The look for this draw of a share `fill` at real time `now` (seconds).
    Look step(float fill, float now);

   private:
    float shown_ = -1;  // the share at the last draw (-1 before the first)
    float trail_ = 1;
    float fellAt_ = -1e9f;
    float last_ = 0;
  };
  /// Draws a gauge into `rect` (screen pixels; `scale` pixels per canvas unit): the HUD's and the kit's.
  static void drawGauge(Draw2D& d, const Rect2D& rect, float scale, const Look& look, float alpha = 1,
                        const glm::vec4& tint = glm::vec4(1));
  /// Bar colour for a share of health 0..1.
  static glm::vec4 colourFor(float share);
  /// What the last draw showed.
  const Look& shown() const { return shown_; }

  void draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) override;

 private:
  Follower follower_;
  Look shown_;
};

}  // namespace pd
