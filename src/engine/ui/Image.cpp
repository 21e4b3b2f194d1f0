/*
 * Draws a sprite or a plain coloured rectangle, partly shown by a fill. Drawing translates the
 * widget's fill settings into the renderer's own fill description and looks up the texture last,
 * once it is clear that something will be visible.
 */
#include "engine/ui/Image.h"

#include "engine/core/Registry.h"
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>

namespace pd {

namespace {
void describe(Registrar<UiImage>& r) {
  r.PD_FIELD(UiImage, sprite)
      .PD_FIELD(UiImage, color)
      .PD_FIELD(UiImage, fillAmount)
      .PD_FIELD(UiImage, fillMethod)
      .PD_FIELD(UiImage, fillOrigin)
      .PD_FIELD(UiImage, fillClockwise)
      .PD_FIELD(UiImage, raycastTarget)
      .op("setSprite", &UiImage::setSprite)
      .op("setFillAmount", &UiImage::setFillAmount);
}
// Calls staticType() during static initialization, so the type is defined even when no other code
// has asked for it yet.
[[maybe_unused]] const TypeInfo& registered = UiImage::staticType();
}  // namespace

const TypeInfo& UiImage::staticType() {
  static const TypeInfo& info = Registry::define<UiImage>("Image", &describe);
  return info;
}

void UiImage::setFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

// The field is public and registered, so it can be written without passing through setFillAmount;
// the limits are applied again on reading.
float UiImage::shownFill() const { return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f); }

void UiImage::draw(Draw2D& list, const Rect2D& rect, float, float alpha, const glm::vec4& tint) {
  ImageFill fill;
  fill.amount = shownFill();
  fill.clockwise = fillClockwise;
  switch (fillMethod) {
    case UiFillMethod::Horizontal:
      fill.method = FillMethod::Horizontal;
      fill.origin = fillOrigin == 1 ? FillOrigin::Right : FillOrigin::Left;
      break;
    case UiFillMethod::Vertical:
      fill.method = FillMethod::Vertical;
      fill.origin = fillOrigin == 1 ? FillOrigin::Top : FillOrigin::Bottom;
      break;
    case UiFillMethod::Radial360: {
      static constexpr FillOrigin kRadial[] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left};
      fill.method = FillMethod::Radial;
      // Clamping keeps the index inside the table: an origin of 7 sweeps from Left, -2 from
      // Bottom.
      fill.origin = kRadial[std::clamp(fillOrigin, 0, 3)];
      break;
    }
  }
  if (fill.amount <= 0.0f) return;
  glm::vec4 c = color * tint;
  c.a *= alpha;
  if (c.a <= 0.0f) return;
  ImagePtr texture = sprite.empty() ? nullptr : TextureLibrary::instance().get(sprite);
  list.image(rect, std::move(texture), c, fill);
}

}  // namespace pd
