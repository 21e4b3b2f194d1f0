#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace pd {

class SceneObject;
class World;

/// What a simulated network's ad shows: a made-up app's card (its icon drawn from shapes, a headline, a
/// rating and an install button) framed in the network's colour, with a small "Ad" badge and the network's
/// name as small print. The full-screen creative adds a countdown ring and a round close button; the banner
/// is the same card squeezed into a 50-pixel strip.
class AdCreative {
 public:
  /// The made-up app a network advertises.
  struct Advert {
    std::string headline, tagline, glyph;
  };
  static Advert advertOf(const std::string& network);
  static glm::vec4 networkColour(const std::string& network);

  /// The full-screen creative under `root`, built hidden as "Overlay" (with "Panel", "Close" and the rest).
  struct FullScreen {
    Ref<SceneObject> overlay, closeControl, rewardLine, timer;
    Ref<Text> title, kind, countdown, headline, tagline, timerLabel;
    Ref<UiImage> panel, frame, icon, glyph, timerFill;
  };
  static FullScreen buildFullScreen(World& w, SceneObject& root);
  /// Puts a network's ad on the full-screen creative.
  static void dress(FullScreen& v, const std::string& network, const std::string& kind);
  /// Moves the countdown ring on: `done` of the wait gone, `secondsLeft` shown inside it; hidden when finished.
  static void countdown(FullScreen& v, float done, int secondsLeft, bool finished);

  /// The banner strip under `root`, built hidden as "Banner" with its "Strip".
  struct Banner {
    Ref<SceneObject> canvas;
    Ref<UiRect> strip;
    Ref<Text> network, headline;
    Ref<UiImage> frame, icon, glyph;
    /// Every widget of the strip with its size at one canvas unit a pixel, so the strip keeps its pixel size.
    struct Scaled {
      Ref<UiRect> rect;
      glm::vec2 position, size;
      Ref<Text> text;
      float fontSize = 0;
    };
    std::vector<Scaled> scaled;
  };
  static Banner buildBanner(World& w, SceneObject& root, int sortOrder, float pixels);
  /// Shows the network's banner at `pixelsPerUnit` screen pixels a canvas unit.
  static void dress(Banner& v, const std::string& network, float pixelsPerUnit);
};

}  // namespace pd
