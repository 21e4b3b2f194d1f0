#include "kits/character/FPSHud.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "kits/character/FPSCrosshair.h"
#include "kits/character/FPSLook.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(FPSHud) {
  r.field("showAmmo", &FPSHud::showAmmo).field("showHealth", &FPSHud::showHealth).field("crosshairColor", &FPSHud::crosshairColor);
}

namespace {
// Draws in canvas units: every rectangle and text size is multiplied by the canvas's scale.
struct UnitDraw {
  Draw2D& d;
  float k;
  Rect2D px(const Rect2D& r) const { return {r.x * k, r.y * k, r.w * k, r.h * k}; }
  void fillRect(const Rect2D& r, const glm::vec4& color) { d.fillRect(px(r), color); }
  void image(const Rect2D& r, ImagePtr texture, const glm::vec4& tint, const ImageFill& fill) { d.image(px(r), std::move(texture), tint, fill); }
  void text(const Rect2D& r, std::string_view utf8, TextStyle style) {
    style.size *= k;
    style.wrapWidth *= k;
    d.text(px(r), utf8, style);
  }
};
}  // namespace

float FPSHud::unitScale(glm::vec2 screen) {
  if (!Canvas::live().empty()) return Canvas::live().front()->scaleFor(screen);
  // No interface in the scene: the reference the game's canvases use, 1280 x 720 matched half and half.
  const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
  return std::sqrt((s.x / 1280.0f) * (s.y / 720.0f));
}

void FPSHud::onLateFrame() {
  RenderSystem* rs = RenderSystem::find();
  if (!rs) return;
  FPSPlayer* player = object().getComponentInParent<FPSPlayer>();
  if (!player) player = object().world().findComponent<FPSPlayer>();
  if (!player) return;
  drawInto(rs->overlay(), rs->canvasSize(), *player);
}

void FPSHud::drawScope(Draw2D& d, glm::vec2 size) {
  // Black all round a round sight, built from horizontal strips.
  const glm::vec4 black(0, 0, 0, 1);
  const glm::vec2 c = size * 0.5f;
  const float r = std::min(size.x, size.y) * 0.46f;
  const int strips = 48;
  d.fillRect({0, 0, size.x, c.y - r}, black);
  d.fillRect({0, c.y + r, size.x, size.y - (c.y + r)}, black);
  for (int i = 0; i < strips; ++i) {
    const float y0 = c.y - r + 2 * r * float(i) / strips, y1 = c.y - r + 2 * r * float(i + 1) / strips;
    const float ym = (y0 + y1) * 0.5f - c.y;
    const float half = std::sqrt(std::max(0.0f, r * r - ym * ym));
    d.fillRect({0, y0, c.x - half, y1 - y0 + 0.5f}, black);
    d.fillRect({c.x + half, y0, size.x - (c.x + half), y1 - y0 + 0.5f}, black);
  }
  const glm::vec4 line(0, 0, 0, 0.95f);
  d.fillRect({c.x - r, c.y - 0.75f, 2 * r, 1.5f}, line);
  d.fillRect({c.x - 0.75f, c.y - r, 1.5f, 2 * r}, line);
  d.fillRect({c.x - 2.5f, c.y - 2.5f, 5, 5}, glm::vec4(0.9f, 0.1f, 0.1f, 1));
}

void FPSHud::drawInto(Draw2D& out, glm::vec2 screen, const FPSPlayer& player) {
  UnitDraw d{out, unitScale(screen)};
  const glm::vec2 size = screen / d.k;  // the layout below is in canvas units
  const glm::vec2 c = size * 0.5f;
  SceneObject* eye = player.eye();
  FPSLook* look = eye ? eye->getComponent<FPSLook>() : nullptr;
  FPSCrosshair* cross = eye ? eye->getComponent<FPSCrosshair>() : nullptr;
  PlayerWeapons* list = eye ? eye->getComponentInChildren<PlayerWeapons>() : nullptr;
  Weapon* w = list ? list->current() : nullptr;
  if (w && !w->haveWeapon) w = nullptr;
  const float now = Time::time();

  // Edges: red after a hit, cold blue while time is slowed.
  auto edges = [&](glm::vec4 col, float depth) {
    for (int i = 0; i < 6; ++i) {
      const float t = depth * float(6 - i) / 6.0f;
      glm::vec4 k = col;
      k.a *= 0.22f;
      d.fillRect({0, 0, size.x, t}, k);
      d.fillRect({0, size.y - t, size.x, t}, k);
      d.fillRect({0, t, t, size.y - 2 * t}, k);
      d.fillRect({size.x - t, t, t, size.y - 2 * t}, k);
    }
  };
  if (player.slowMotionEffect()) edges({0.25f, 0.45f, 1.0f, 1.0f}, std::min(size.x, size.y) * 0.12f);
  if (player.damageFlash() > 0) edges({0.9f, 0.05f, 0.05f, player.damageFlash()}, std::min(size.x, size.y) * 0.1f);

  // Where the last hit came from: a red mark on a ring round the crosshair, turned with the view.
  if (player.damageFlash() > 0 && glm::length(player.lastHitFrom()) > 0.5f && eye) {
    const glm::vec3 from = player.lastHitFrom();
    const glm::vec3 f = eye->forward(), r = eye->right();
    const float a = std::atan2(glm::dot(from, r), glm::dot(from, glm::normalize(glm::vec3(f.x, 0, f.z) + glm::vec3(0, 0, 1e-6f))));
    const glm::vec4 red(0.95f, 0.1f, 0.05f, player.damageFlash());
    for (int k = -3; k <= 3; ++k) {
      const float t = a + float(k) * 0.06f;
      const glm::vec2 q = c + glm::vec2(std::sin(t), -std::cos(t)) * 140.0f;
      d.fillRect({q.x - 4, q.y - 4, 8, 8}, red);
    }
  }

  const bool scoped = w && w->scope && look && look->zoomAmount() > 0.85f;
  if (scoped) drawScope(out, screen);

  // Crosshair: opens with the weapon's spread and with movement, closes while aiming.
  const bool overItem = cross && cross->target();
  if (!scoped && !player.dead()) {
    const float spread = w ? w->spread : 1.0f;
    const float aimed = list && list->aiming() ? 0.4f : 1.0f;
    const float moving = std::clamp(player.speed() / std::max(0.1f, player.walkSpeed), 0.0f, 1.6f);
    const float target = (6.0f + spread * 5.0f + moving * 10.0f + (player.grounded() ? 0.0f : 10.0f)) * aimed;
    gap_ += (target - gap_) * std::min(1.0f, Time::unscaledDeltaTime() * 14.0f);
    const glm::vec4 col = overItem ? glm::vec4(0.3f, 1.0f, 0.4f, 1) : crosshairColor;
    if (overItem && !cross->reticle().empty()) {
      // The pickup's reticle: a square frame around the item.
      const float s = 18;
      d.fillRect({c.x - s, c.y - s, 2 * s, 2}, col);
      d.fillRect({c.x - s, c.y + s - 2, 2 * s, 2}, col);
      d.fillRect({c.x - s, c.y - s, 2, 2 * s}, col);
      d.fillRect({c.x + s - 2, c.y - s, 2, 2 * s}, col);
    } else {
      const float len = 8, th = 2;
      d.fillRect({c.x - gap_ - len, c.y - th / 2, len, th}, col);
      d.fillRect({c.x + gap_, c.y - th / 2, len, th}, col);
      d.fillRect({c.x - th / 2, c.y - gap_ - len, th, len}, col);
      d.fillRect({c.x - th / 2, c.y + gap_, th, len}, col);
      d.fillRect({c.x - 1, c.y - 1, 2, 2}, col);
    }
    if (overItem && !cross->targetName().empty()) {
      TextStyle ts;
      ts.size = 20;
      ts.align = HAlign::Center;
      d.text({c.x - 200, c.y + 30, 400, 30}, cross->targetName(), ts);
    }
    if (list && list->reloading()) {
      ImageFill fill;
      fill.method = FillMethod::Radial;
      fill.amount = list->reloadProgress();
      fill.origin = FillOrigin::Top;
      d.image({c.x - 22, c.y - 22, 44, 44}, nullptr, glm::vec4(1, 1, 1, 0.35f), fill);
    }
    if (list && list->lastShotTime() >= 0 && now - list->lastShotTime() < 0.08f) {
      d.fillRect({c.x - 3, c.y - 3, 6, 6}, glm::vec4(1, 0.85f, 0.4f, 0.8f));
    }
    // A hit that hurt something: four short ticks on the diagonals.
    if (list && list->lastHurtTime() >= 0 && now - list->lastHurtTime() < 0.15f) {
      const glm::vec4 tick(1, 1, 1, 0.95f);
      for (int i = 0; i < 4; ++i) {
        const glm::vec2 dir((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f);
        for (int k = 0; k < 4; ++k) {
          const glm::vec2 q = c + dir * (7.0f + 2.0f * float(k));
          d.fillRect({q.x - 1.5f, q.y - 1.5f, 3, 3}, tick);
        }
      }
    }
  }

  TextStyle big;
  big.size = 30;
  big.align = HAlign::Right;
  big.valign = VAlign::Bottom;
  if (showAmmo && w) {
    const glm::vec4 panel(0, 0, 0, 0.35f);
    d.fillRect({size.x - 250, size.y - 90, 230, 70}, panel);
    std::string text = w->isMelee() ? std::string("-") : std::to_string(w->bulletsLeft) + " / " + std::to_string(w->ammo);
    if (w->bulletsLeft == 0 && !w->isMelee()) big.color = {1, 0.35f, 0.3f, 1};
    d.text({size.x - 245, size.y - 90, 215, 45}, text, big);
    TextStyle small;
    small.size = 16;
    small.align = HAlign::Right;
    std::string name = w->displayName;
    if (Weapon* g = list->grenadeWeapon.get(); g && g->haveWeapon) name += "   grenades " + std::to_string(g->ammo);
    d.text({size.x - 245, size.y - 45, 215, 20}, name, small);
  }
  if (showHealth) {
    const float frac = std::clamp(player.hitPoints() / std::max(1.0f, player.maximumHitPoints), 0.0f, 1.0f);
    d.fillRect({20, size.y - 50, 260, 24}, glm::vec4(0, 0, 0, 0.45f));
    const glm::vec4 col = frac > 0.5f ? glm::vec4(0.3f, 0.9f, 0.35f, 0.9f) : frac > 0.25f ? glm::vec4(0.95f, 0.75f, 0.2f, 0.9f) : glm::vec4(0.95f, 0.2f, 0.15f, 0.9f);
    d.fillRect({23, size.y - 47, 254 * frac, 18}, col);
    TextStyle ts;
    ts.size = 16;
    d.text({24, size.y - 74, 200, 20}, "HEALTH " + std::to_string(int(std::ceil(player.hitPoints()))), ts);
  }
}

}  // namespace pd
