#include "app/SaveNotice.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace pd {
namespace {

// A filled disc (or one half of it: side -1 left, +1 right) from horizontal strips.
void disc(Draw2D& d, glm::vec2 c, float r, const glm::vec4& colour, int side = 0) {
  const int strips = 12;
  for (int i = 0; i < strips; ++i) {
    const float y0 = c.y - r + 2 * r * float(i) / strips, y1 = c.y - r + 2 * r * float(i + 1) / strips;
    const float dy = (y0 + y1) * 0.5f - c.y;
    const float half = std::sqrt(std::max(0.0f, r * r - dy * dy));
    const float x0 = side > 0 ? c.x : c.x - half;
    const float w = side == 0 ? 2 * half : half;
    d.fillRect({x0, y0, w, y1 - y0 + 0.5f}, colour);
  }
}

}  // namespace

void SaveNotice::render() {
  RenderSystem* rs = RenderSystem::find();
  if (!rs || !rs->drawing()) return;
  const std::string text = PrefsStore::instance().notice();
  if (text.empty()) return;
  const glm::vec2 canvas = rs->canvasSize();
  Draw2D& d = rs->overlay();
  // Sized from the canvas height so it reads the same at every aspect ratio, and kept clear of the top
  // corners where the pause and cash controls sit.
  const float h = std::max(canvas.y * 0.05f, 24.0f);
  const float w = std::min(canvas.x * 0.56f, h * 22.0f);
  const Rect2D bar{(canvas.x - w) * 0.5f, h * 0.35f, w, h};
  const glm::vec4 panel(0.08f, 0.09f, 0.11f, 0.82f);
  d.fillRect({bar.x + h * 0.5f, bar.y, bar.w - h, bar.h}, panel);
  disc(d, {bar.x + h * 0.5f, bar.y + h * 0.5f}, h * 0.5f, panel, -1);
  disc(d, {bar.x + bar.w - h * 0.5f, bar.y + h * 0.5f}, h * 0.5f, panel, +1);
  // An amber warning dot, then the message.
  disc(d, {bar.x + h * 0.62f, bar.y + h * 0.5f}, h * 0.17f, {1.0f, 0.72f, 0.18f, 1.0f});
  TextStyle style;
  style.size = h * 0.5f;
  style.color = {1.0f, 1.0f, 1.0f, 0.95f};
  style.align = HAlign::Center;
  style.valign = VAlign::Middle;
  d.text({bar.x + h, bar.y, bar.w - h * 1.5f, bar.h}, text, style);
}

}  // namespace pd
