#include <cmath>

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
  /// The screen rectangle covered by the health bar's dark back.
  Rect2D healthBack(glm::vec2 screen) {
    Draw2D d;
    hud->drawInto(d, screen, *player);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& v : d.vertices())
      if (std::abs(v.color.a - 0.45f) < 1e-4f && v.color.r == 0) {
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
  for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{800, 600}, std::sqrt(0.625f * (600.0f / 720.0f))},
                        Case{{2560, 1440}, 2.0f}}) {
    SCOPED_TRACE(c.screen.x);
    EXPECT_NEAR(FPSHud::unitScale(c.screen), c.scale, 1e-4f);
    const Rect2D back = healthBack(c.screen);
    EXPECT_NEAR(back.w, 260 * c.scale, 0.01f);
    EXPECT_NEAR(back.x, 20 * c.scale, 0.01f);
    EXPECT_NEAR(back.y + back.h, c.screen.y - 26 * c.scale, 0.01f);  // kept to the bottom edge
  }
}

TEST_F(HudTest, TheScenesCanvasSetsTheScale) {
  SceneObject& ui = world().create("Canvas");
  auto& canvas = ui.addComponent<Canvas>();
  canvas.referenceResolution = {800, 600};
  canvas.matchWidthOrHeight = 0;
  frames(1);
  EXPECT_NEAR(healthBack({800, 600}).w, 260, 0.01f);
  EXPECT_NEAR(healthBack({1600, 900}).w, 520, 0.01f);
}

}  // namespace
}  // namespace pd::test
