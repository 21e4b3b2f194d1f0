#include "kits/character/FPSHud.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "kits/character/FPSCrosshair.h"
#include "kits/character/FPSLook.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"
#include "kits/controls/ControlGraphic.h"
#include "kits/controls/HudCover.h"

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(FPSHud) {
  r.PD_FIELD(FPSHud, showAmmo)
      .PD_FIELD(FPSHud, showHealth)
      .PD_FIELD(FPSHud, showHitFlash)
      .PD_FIELD(FPSHud, crosshairColor);
}

/// One draw: the list, the canvas scale and size, and the player's parts the HUD reads.
struct FPSHud::Frame {
  Draw2D& d;
  float k;             // screen pixels per canvas unit
  glm::vec2 screen;    // pixels
  glm::vec2 size;      // canvas units
  glm::vec2 c;         // the centre, canvas units
  const FPSPlayer& player;
  SceneObject* eye;
  FPSLook* look;
  FPSCrosshair* cross;
  PlayerWeapons* list;
  Weapon* weapon;
  float now;
  bool scoped = false;

  Rect2D px(const Rect2D& r) const { return {r.x * k, r.y * k, r.w * k, r.h * k}; }
  void fillRect(const Rect2D& r, const glm::vec4& color) const { d.fillRect(px(r), color); }
  void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color) const { d.line(a * k, b * k, width * k, color); }
  void text(const Rect2D& r, std::string_view utf8, TextStyle style) const {
    style.size *= k;
    style.wrapWidth *= k;
    d.text(px(r), utf8, style);
  }
};

float FPSHud::unitScale(glm::vec2 screen) {
  if (!Canvas::live().empty()) return Canvas::live().front()->scaleFor(screen);
  // No interface in the scene: the reference the game's canvases use, 1280 x 720 matched half and half.
  const glm::vec2 s = glm::max(screen, glm::vec2(1.0f));
  return std::sqrt((s.x / 1280.0f) * (s.y / 720.0f));
}

float FPSHud::scopeRadius(glm::vec2 size) { return std::min(size.x, size.y) * 0.46f; }

void FPSHud::onLateFrame() {
  RenderSystem* rs = RenderSystem::find();
  if (!rs) return;
  FPSPlayer* player = object().getComponentInParent<FPSPlayer>();
  if (!player) player = object().world().findComponent<FPSPlayer>();
  if (!player) return;
  drawInto(rs->overlay(), rs->canvasSize(), *player);
}

void FPSHud::drawInto(Draw2D& out, glm::vec2 screen, const FPSPlayer& player) {
  // A panel over play (objective, pause, result) leaves nothing of the HUD showing through it.
  if (HudCover::covered()) return;
  const float k = unitScale(screen);
  SceneObject* eye = player.eye();
  FPSLook* look = eye ? eye->getComponent<FPSLook>() : nullptr;
  PlayerWeapons* list = eye ? eye->getComponentInChildren<PlayerWeapons>() : nullptr;
  Weapon* w = list ? list->current() : nullptr;
  if (w && !w->haveWeapon) w = nullptr;
  Frame f{out, k, screen, screen / k, screen / k * 0.5f, player, eye, look,
          eye ? eye->getComponent<FPSCrosshair>() : nullptr, list, w, Time::time()};
  f.scoped = w && w->scope && look && look->zoomAmount() > 0.85f;
  drawEdges(f);
  if (f.scoped) drawScope(f);
  drawHitDirection(f);
  if (!f.scoped && !player.dead()) drawCrosshair(f);
  drawHitMarker(f);
  if (showAmmo && w) drawAmmo(f);
  if (showHealth) drawHealth(f);
}

void FPSHud::drawEdges(Frame& f) {
  // Cold blue while time is slowed, red just after a hit: soft bands fading in from the screen's edges. Each
  // blends every pixel it covers for as long as it lasts (the slow motion three seconds), so the bands are
  // kept to a seventh of the screen's height and strong at the edge, where the eye reads them.
  const Rect2D all{0, 0, f.screen.x, f.screen.y};
  const float shorter = std::min(f.screen.x, f.screen.y);
  if (f.player.slowMotionEffect()) f.d.vignette(all, shorter * 0.15f, {0.25f, 0.45f, 1.0f, 0.52f});
  // Down the iron sights the edges of the view darken a little, drawing the eye to the sights.
  if (!f.scoped && f.weapon && f.list && f.list->aimAmount() > 0.01f)
    f.d.vignette(all, shorter * 0.2f, {0, 0, 0, 0.4f * f.list->aimAmount()});
  if (showHitFlash && f.player.damageFlash() > 0)
    f.d.vignette(all, shorter * 0.14f, {0.75f, 0.0f, 0.0f, 0.69f * f.player.damageFlash()});
}

void FPSHud::drawHitDirection(Frame& f) {
  // Where the last hit came from: a red arc on a ring round the crosshair with a point outward, turned
  // with the view, so a round from behind shows at the bottom.
  const glm::vec3 from = f.player.lastHitFrom();
  if (f.player.damageFlash() <= 0 || glm::length(from) < 0.5f || !f.eye) return;
  const glm::vec3 fw = f.eye->forward(), right = f.eye->right();
  const glm::vec3 flat = glm::normalize(glm::vec3(fw.x, 0, fw.z) + glm::vec3(0, 0, 1e-6f));
  const float a = std::atan2(glm::dot(from, right), glm::dot(from, flat));
  const glm::vec4 red(0.95f, 0.12f, 0.06f, 0.9f * f.player.damageFlash());
  const glm::vec2 c = f.c * f.k;
  const float r = 118 * f.k, half = 0.32f;
  f.d.ring(c, r - 5 * f.k, r + 5 * f.k, red, a - half, 2 * half);
  const glm::vec2 dir(std::sin(a), -std::cos(a)), side(-dir.y, dir.x);
  f.d.triangle(c + dir * (r + 26 * f.k), c + dir * (r + 8 * f.k) + side * (12 * f.k), c + dir * (r + 8 * f.k) - side * (12 * f.k), red);
}

void FPSHud::drawScope(Frame& f) {
  // A round sight: black beyond a smooth rim, a soft shadow inside it, thick posts and a fine cross.
  const glm::vec2 c = f.screen * 0.5f;
  const float r = scopeRadius(f.screen), far = glm::length(f.screen);
  const glm::vec4 black(0, 0, 0, 1);
  f.d.ring(c, r, far, black);
  for (int i = 1; i <= 3; ++i) f.d.ring(c, r * (1.0f - 0.012f * float(i)), r, {0, 0, 0, 0.14f});
  const float thin = std::max(1.0f, 1.4f * f.k), thick = std::max(3.0f, 5.0f * f.k);
  const glm::vec4 ink(0, 0, 0, 0.95f);
  for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
    f.d.line(c, c + dir * r, thin, ink);
    if (dir.y >= 0 || dir.x != 0) f.d.line(c + dir * (r * 0.55f), c + dir * r, thick, ink);
    for (int m = 1; m <= 4; ++m) f.d.disc(c + dir * (r * 0.1f * float(m)), thin * 1.4f, ink);
  }
  f.d.disc(c, std::max(2.0f, 2.6f * f.k), {0.9f, 0.1f, 0.1f, 1});
}

void FPSHud::drawCrosshair(Frame& f) {
  // Opens with the weapon's spread and with movement, closes while aiming.
  const FPSPlayer& p = f.player;
  const bool overItem = f.cross && f.cross->target();
  const float spread = f.weapon ? f.weapon->spread : 1.0f;
  const float aimed = f.list && f.list->aiming() ? 0.4f : 1.0f;
  const float moving = std::clamp(p.speed() / std::max(0.1f, p.walkSpeed), 0.0f, 1.6f);
  const float target = (6.0f + spread * 5.0f + moving * 10.0f + (p.grounded() ? 0.0f : 10.0f)) * aimed;
  gap_ += (target - gap_) * std::min(1.0f, Time::unscaledDeltaTime() * 14.0f);
  const glm::vec4 col = overItem ? glm::vec4(0.3f, 1.0f, 0.4f, 1) : crosshairColor;
  const glm::vec2 c = f.c;
  if (overItem && !f.cross->reticle().empty()) {
    // The pickup's reticle: a square frame around the item.
    const float s = 18;
    f.fillRect({c.x - s, c.y - s, 2 * s, 2}, col);
    f.fillRect({c.x - s, c.y + s - 2, 2 * s, 2}, col);
    f.fillRect({c.x - s, c.y - s, 2, 2 * s}, col);
    f.fillRect({c.x + s - 2, c.y - s, 2, 2 * s}, col);
  } else {
    const float len = 9;
    const glm::vec4 shadow(0, 0, 0, 0.35f * col.a);
    for (glm::vec2 dir : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
      f.line(c + dir * gap_, c + dir * (gap_ + len), 3.5f, shadow);
      f.line(c + dir * gap_, c + dir * (gap_ + len), 2.0f, col);
    }
    f.d.disc(c * f.k, 1.4f * f.k, col);
  }
  if (overItem && !f.cross->targetName().empty()) {
    TextStyle ts;
    ts.size = 20;
    ts.align = HAlign::Center;
    f.text({c.x - 200, c.y + 30, 400, 30}, f.cross->targetName(), ts);
  }
  if (f.list && f.list->reloading()) {
    const float sweep = 6.2831853f * std::clamp(f.list->reloadProgress(), 0.0f, 1.0f);
    f.d.ring(c * f.k, 20 * f.k, 24 * f.k, {1, 1, 1, 0.2f});
    f.d.ring(c * f.k, 20 * f.k, 24 * f.k, {1, 1, 1, 0.85f}, 0, sweep);
  }
}

void FPSHud::drawHitMarker(Frame& f) {
  // A round that hurt something: four strokes on the diagonals that pop out and fade.
  if (!f.list || f.list->lastHurtTime() < 0) return;
  const float age = f.now - f.list->lastHurtTime();
  if (age < 0 || age >= kHitMarkerTime) return;
  const float t = age / kHitMarkerTime;
  const float inner = 9.0f + 4.0f * t, outer = inner + 10.0f;
  const glm::vec4 col(1, 1, 1, 1.0f - t * t);
  const glm::vec4 shadow(0, 0, 0, 0.45f * (1.0f - t * t));
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 dir = glm::normalize(glm::vec2((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f));
    f.line(f.c + dir * inner, f.c + dir * outer, 4.5f, shadow);
    f.line(f.c + dir * inner, f.c + dir * outer, 2.6f, col);
  }
}

void FPSHud::drawAmmo(Frame& f) {
  // The weapon in hand under the health gauge, as the level shows it: a dark rounded card with the weapon's
  // name (or its icon) and magazine / reserve.
  const Weapon& w = *f.weapon;
  const Rect2D card{20, 102, 240, 56};
  ControlGraphic::roundedBox(f.d, f.px(card), 14 * f.k, {0.06f, 0.09f, 0.12f, 0.63f});
  TextStyle name;
  name.size = 20;
  name.valign = VAlign::Middle;
  f.text({card.x + 14, card.y, 124, card.h}, w.displayName, name);
  TextStyle big;
  big.size = 28;
  big.align = HAlign::Right;
  big.valign = VAlign::Middle;
  if (w.bulletsLeft == 0 && !w.isMelee()) big.color = {1, 0.35f, 0.3f, 1};
  const std::string text = w.isMelee() ? std::string("-") : std::to_string(w.bulletsLeft) + "/" + std::to_string(w.ammo);
  f.text({card.x + 120, card.y, card.w - 134, card.h}, text, big);
  // Grenades left: a second card with the grenade button's icon.
  if (Weapon* g = f.list->grenadeWeapon.get(); g && g->haveWeapon && g != &w) {
    const Rect2D nades{card.x + card.w + 8, card.y, 84, card.h};
    ControlGraphic::roundedBox(f.d, f.px(nades), 14 * f.k, {0.06f, 0.09f, 0.12f, 0.63f});
    ControlGraphic::drawIcon(f.d, "grenade", glm::vec2(nades.x + 26, nades.y + nades.h * 0.5f) * f.k, 17 * f.k, {1, 1, 1, 0.95f});
    big.align = HAlign::Left;
    f.text({nades.x + 48, nades.y, 36, nades.h}, std::to_string(g->ammo), big);
  }
}

void FPSHud::drawHealth(Frame& f) {
  // The level's gauge: rounded, green to red as health falls, flashing with each hit.
  const FPSPlayer& p = f.player;
  const float share = std::clamp(p.hitPoints() / std::max(1.0f, p.maximumHitPoints), 0.0f, 1.0f);
  HealthGauge::Look look = health_.step(share, Time::realtimeSinceStartup());
  look.flash = std::max(look.flash, p.damageFlash());
  look.pulse = share < 0.3f;
  HealthGauge::drawGauge(f.d, f.px({20, 68, 300, 30}), f.k, look);
}

}  // namespace pd
