/*
 * Draws a label by turning its settings into a text style, with size and wrap width both in screen
 * pixels.
 */
#include "engine/ui/Text.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(Text) {
  r.PD_FIELD(Text, text)
      .PD_FIELD(Text, fontSize)
      .PD_FIELD(Text, color)
      .PD_FIELD(Text, alignment)
      .PD_FIELD(Text, wrap)
      .PD_FIELD(Text, raycastTarget)
      .op("setText", &Text::setText);
}

void Text::draw(Draw2D& list, const Rect2D& rect, float scale, float alpha, const glm::vec4& tint) {
  if (text.empty() || !list.font()) return;
  const int a = int(alignment);
  TextStyle style;
  style.size = fontSize * scale;
  style.color = color * tint;
  style.color.a *= alpha;
  // Relies on the enum running row by row, three to a row: MiddleRight is 5, so column 5 % 3 = 2
  // and row 5 / 3 = 1.
  style.align = HAlign(a % 3);
  style.valign = VAlign(a / 3);
  style.wrapWidth = wrap ? rect.w : 0.0f;
  list.text(rect, text, style);
}

}  // namespace pd
