/*
 * Draws the HUD into a vertex list and judges it by the colours and positions found there. The
 * helpers recognise a part by its exact colour or its place on the screen, so a change to the
 * HUD's palette or layout needs the same change here. What is drawn follows the state of the game:
 * hits on the player, rounds that hurt a target, and the scene's canvas for the scale.
 */
#include <cmath>
#include <optional>

#include "KitFixture.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "kits/character/FPSHud.h"

namespace pd::test {
namespace {

class HudTest : public KitTest {
 protected:
  void SetUp() override {
    floor();
    makePlayer();
    hud = &player->object().addComponent<FPSHud>();
    hud->showAmmo = false;
    frames(2);
  }
  /// The screen rectangle covered by the health gauge's dark frame.
  Rect2D healthBack(glm::vec2 screen) {
    Draw2D d;
    hud->drawInto(d, screen, *player);
    // The corners start inside out, so the first matching vertex sets both. With no match the
    // width comes out near -2e9 and the checks fail.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : d.vertices())
      if (glm::distance(v.color, glm::vec4(0.06f, 0.09f, 0.12f, 0.66f)) < 1e-4f) {
        lo = glm::min(lo, v.pos);
        hi = glm::max(hi, v.pos);
      }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  FPSHud* hud = nullptr;
};

TEST_F(HudTest, TheHudScalesWithTheScreenLikeTheInterface) {
  struct Case {
    glm::vec2 screen;
    float scale;
  };
  // Width and height count equally, as a geometric mean against 1280 by 720. At 800 by 600 the
  // ratios are 0.625 and 0.833, giving about 0.72 and a frame some 217 wide.
  for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{800, 600}, std::sqrt(0.625f * (600.0f / 720.0f))},
                        Case{{2560, 1440}, 2.0f}}) {
    SCOPED_TRACE(c.screen.x);
    EXPECT_NEAR(FPSHud::unitScale(c.screen), c.scale, 1e-4f);
    const Rect2D back = healthBack(c.screen);
    EXPECT_NEAR(back.w, 300 * c.scale, 1.1f);  // its edges soften over a pixel
    EXPECT_NEAR(back.x, 20 * c.scale, 0.6f);
    EXPECT_NEAR(back.y, 68 * c.scale, 0.6f);  // where the level's gauge is
  }
}

TEST_F(HudTest, TheScenesCanvasSetsTheScale) {
  SceneObject& ui = world().create("Canvas");
  auto& canvas = ui.addComponent<Canvas>();
  canvas.referenceResolution = {800, 600};
  // At 0 the width alone decides: 1600 / 800 doubles the frame to 600, though the height has grown
  // only by half.
  canvas.matchWidthOrHeight = 0;
  frames(1);
  EXPECT_NEAR(healthBack({800, 600}).w, 300, 1.1f);
  EXPECT_NEAR(healthBack({1600, 900}).w, 600, 1.1f);
}

// Mean position of the list's vertices of one colour, or nothing when there are none.
std::optional<glm::vec2> centreOf(const Draw2D& d, glm::vec3 rgb) {
  glm::vec2 sum(0);
  int n = 0;
  for (const Vertex2D& v : d.vertices())
    if (glm::distance(glm::vec3(v.color), rgb) < 1e-3f && v.color.a > 0) {
      sum += v.pos;
      ++n;
    }
  if (!n) return std::nullopt;
  return sum / float(n);
}

TEST_F(HudTest, TheHitDirectionMarkerPointsAtTheShooterAsTheViewTurns) {
  const glm::vec3 red(0.95f, 0.12f, 0.06f);  // the marker's colour
  const glm::vec2 screen(1280, 720), centre = screen * 0.5f;
  SceneObject& shooter = world().create("Shooter");
  struct Case {
    const char* where;
    glm::vec3 offset;
    // Screen y grows downward, so a shooter ahead is at (0, -1) and one behind at (0, 1).
    glm::vec2 side;  // screen direction from the centre
  };
  for (const Case& c : {Case{"right", {10, 0, 0}, {1, 0}}, Case{"behind", {0, 0, -10}, {0, 1}},
                        Case{"ahead", {0, 0, 10}, {0, -1}}, Case{"left", {-10, 0, 0}, {-1, 0}}}) {
    SCOPED_TRACE(c.where);
    shooter.setPosition(player->object().position() + c.offset);
    KitHit h;
    // Small enough that the player outlives all four hits.
    h.damage = 1;
    h.attacker = Ref<SceneObject>(&shooter);
    player->ApplyDamage(h);
    Draw2D d;
    hud->drawInto(d, screen, *player);
    const auto at = centreOf(d, red);
    ASSERT_TRUE(at.has_value());
    // Allows about 18 degrees either side of the expected direction.
    EXPECT_GT(glm::dot(glm::normalize(*at - centre), c.side), 0.95f);
  }
}

TEST_F(HudTest, AHurtingRoundShowsTheHitMarkerForAMomentAndAMissNone) {
  addWeapon(0, 1, true, 10);
  frames(2);
  auto markerShown = [&] {
    Draw2D d;
    hud->drawInto(d, {1280, 720}, *player);
    // The marker's strokes lie on the diagonals, clear of the crosshair's arms.
    for (const Vertex2D& v : d.vertices()) {
      const glm::vec2 off = v.pos - glm::vec2(640, 360);
      // An offset of (10, 10) is on a diagonal and 14.1 out, so it counts; (0, 20) on a crosshair
      // arm misses the diagonal by 20.
      if (v.color.a > 0.5f && std::abs(std::abs(off.x) - std::abs(off.y)) < 3 && glm::length(off) > 12) return true;
    }
    return false;
  };
  // No frame follows the release, so the marker is read just after the shot; later frames see the
  // trigger up.
  auto fire = [&] {
    input->record.fireHold = true;
    frames(1);
    input->record.fireHold = false;
  };
  fire();  // at nothing
  EXPECT_FALSE(markerShown());
  // Outlasts the weapon's fire interval, so the second shot can leave.
  engine.advanceGameTime(0.5);
  SceneObject& target = sphere("Target", eye().position() + glm::vec3(0, 0, 6), 0.4f, KitLayers::kCharacter);
  target.addComponent<ZoneRecorder>();
  frames(1);
  fire();
  EXPECT_TRUE(markerShown());
  engine.advanceGameTime(FPSHud::kHitMarkerTime + 0.05);
  EXPECT_FALSE(markerShown());
}

}  // namespace
}  // namespace pd::test
