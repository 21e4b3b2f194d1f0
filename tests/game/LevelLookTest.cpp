// How the shipped level scene looks on screens of every shape: what draws over what, where the thumbs'
// controls sit, and what a panel hides while it is up.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/mission/GameplayController.h"
#include "kits/character/FPSHud.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"
#include "kits/controls/ControlGraphic.h"
#include "kits/controls/HudCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pd::test {
namespace {

// A control as a thumb meets it. The name holds the full scene path, which is why the tests
// compare its ending.
struct Circle {
  std::string name;
  glm::vec2 centre;
  float radius;
};

// The convex outline of points (monotone chain), counter-clockwise on screen.
std::vector<glm::vec2> hull(std::vector<glm::vec2> p) {
  // The chain below relies on this order, by x and then by y.
  std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Positive when b lies on the counter-clockwise side of the line from o to a: (0,0), (1,0),
  // (1,1) gives 1. Zero means that the three are in line.
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // The two passes push at most 2n - 1 points in all, so the indexing stays within bounds. At
  // least two points are needed, and the caller passes the eight corners of a box.
  std::vector<glm::vec2> h(2 * p.size());
  size_t k = 0;
  // First half of the outline, from left to right. A point is dropped when the turn through it is
  // not strictly counter-clockwise, so points along a straight edge go too.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Second half, from right to left. The bound t keeps the first half from being popped, since its
  // last point is where this half begins.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The last point pushed is the starting point again, so it is cut off.
  h.resize(k - 1);
  return h;
}

// Whether a circle and a convex outline meet.
bool meets(const Circle& c, const std::vector<glm::vec2>& poly) {
  // Stays true only if the centre is on the inner side of each edge. This catches a circle that
  // lies wholly within the outline and touches no edge.
  bool inside = true;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()], ab = b - a;
    // Finds the nearest point of the edge as a fraction from a to b. For an edge from (0,0) to
    // (10,0) and a centre at (12,3), 120 / 100 is clamped to 1, so the end (10,0) is nearest,
    // about 3.6 away. The small floor avoids dividing by zero on an edge without length.
    const float t = std::clamp(glm::dot(c.centre - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
    if (glm::distance(c.centre, a + ab * t) < c.radius) return true;
    // The sign depends on the winding that hull() produces. An outline wound the other way would
    // turn inside and outside around.
    if (ab.x * (c.centre.y - a.y) - ab.y * (c.centre.x - a.x) < 0) inside = false;
  }
  return inside;
}

// Whether a rectangle and a convex outline meet (a corner of either inside the other).
bool meets(const Rect2D& r, const std::vector<glm::vec2>& poly) {
  for (const glm::vec2 p : poly)
    if (p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h) return true;
  // The corners go in as half-pixel circles, so one that lies just outside the outline still
  // counts as a meeting.
  for (const glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.w, r.y), glm::vec2(r.x, r.y + r.h), glm::vec2(r.x + r.w, r.y + r.h)})
    if (meets(Circle{"corner", corner, 0.5f}, poly)) return true;
  return false;
}

// Loads the shipped level into an engine with audio, physics, navigation and UI, and measures the
// laid-out nodes. The systems are put in place before a test loads the scene. Store and screen
// size are shared with other tests, so the destructor puts both back.
class LevelLookTest : public ::testing::Test {
 protected:
  LevelLookTest() {
    log::setConsoleLevel(spdlog::level::err);
    AudioSystem::install(engine);
    PhysicsSystem::of(engine);
    engine.addSystem(std::make_unique<NavSystem>());
    engine.addSystem(std::make_unique<UiSystem>());
    PrefsStore::instance().DeleteAll();
  }
  ~LevelLookTest() override {
    PrefsStore::instance().DeleteAll();
    Input::setScreenSize({1280, 720});
  }

  /// Plays level 1 with every control showing (the tutorial long done).
  void play() {
    PrefsStore::instance().SetInt("SelectedLevel", 1);
    PrefsStore::instance().SetInt("TutorialStart", 1);
    // The path starts from the source directory set at build time, so the test does not depend on
    // where it is run from.
    std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/level.json");
    std::stringstream bytes;
    bytes << in.rdbuf();
    for (auto& e : engine.scenes().loadText(bytes.str(), "level.json", 3)) ADD_FAILURE() << e.describe();
    engine.frame();
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = engine.world().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Lays the UI out afresh on each call, so a new screen size or a switched object counts without
  // running an engine frame. A null result means that the object has no node in the layout.
  const UiSystem::Node* node(const std::string& path) {
    UiSystem::find()->layout();
    return UiSystem::find()->nodeOf(at(path));
  }
  Circle circle(const std::string& path) {
    const UiSystem::Node* n = node(path);
    EXPECT_NE(n, nullptr) << path << " is not drawn";
    if (!n) return {path, {0, 0}, 0};
    // The circle fits inside the node's rectangle: a 100 by 80 one at (10,20) gives centre (60,60)
    // and radius 40.
    return {path, {n->rect.x + n->rect.w * 0.5f, n->rect.y + n->rect.h * 0.5f}, std::min(n->rect.w, n->rect.h) * 0.5f};
  }
  /// The screen outlines of the parts of the weapon in hand.
  std::vector<std::vector<glm::vec2>> weaponOutline(glm::vec2 screen) {
    std::vector<std::vector<glm::vec2>> parts;
    const Weapon* w = engine.world().findComponent<PlayerWeapons>()->current();
    const CameraView view = Camera::current()->view();
    // Each part gets an outline of its own, because one around the whole weapon would also fill
    // the gaps between its parts.
    for (MeshRenderer* m : w->object().getComponentsInChildren<MeshRenderer>()) {
      // Applied to a point, this scales first, then shifts by the offset, then places it in the
      // world.
      const glm::mat4 model = glm::scale(glm::translate(m->object().worldMatrix(), m->offset), m->size);
      std::vector<glm::vec2> corners;
      for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the side on x, y and z: i = 5 is binary 101 and gives (0.5,
        // -0.5, 0.5). Eight values cover the corners of a unit box.
        const glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners.push_back(glm::vec2(view.worldToScreen(glm::vec3(model * glm::vec4(local, 1)), screen)));
      }
      parts.push_back(hull(corners));
    }
    return parts;
  }

  Engine engine;
};

// Fire must stay first, because the size check takes it as controls[0].
const char* kControls[] = {"Fire", "Zoom", "Reload", "Jump", "Crouch", "Weapon", "Grenade", "Joystick"};
// The shapes are 16:9, 16:10, 4:3 and 21:9, and then 16:9 again at twice the size, to catch
// lengths that do not scale with the screen.
const glm::vec2 kScreens[] = {{1280, 720}, {1280, 800}, {1024, 768}, {1680, 720}, {2560, 1440}};

TEST_F(LevelLookTest, OnEveryScreenShapeTheControlsSitApartInTheThumbsCornersClearOfTheWeaponAndTopBar) {
  play();
  at("/Canvas/Controls/Grenade").setActive(true);  // shown once grenades are bought
  for (const glm::vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Input::setScreenSize(screen);
    const float topBar = node("/Canvas/HUD/TopBar")->rect.h;
    EXPECT_NEAR(node("/Canvas/HUD/TopBar")->rect.w, screen.x, 0.5f) << "the top bar spans the screen";
    const float thumb = FPSHud::unitScale(screen) * 80;  // the smallest a thumb hits surely, in pixels
    std::vector<Circle> controls;
    for (const char* name : kControls) controls.push_back(circle(std::string("/Canvas/Controls/") + name));
    // Worked out again for each screen, since the projection depends on its size.
    const auto gun = weaponOutline(screen);
    for (size_t i = 0; i < controls.size(); ++i) {
      const Circle& c = controls[i];
      SCOPED_TRACE(c.name);
      // The one percent of slack absorbs rounding in the layout.
      EXPECT_GE(c.radius * 2, thumb * 0.99f);
      EXPECT_GE(c.centre.x - c.radius, 0);
      EXPECT_LE(c.centre.x + c.radius, screen.x);
      // Screen y grows downwards, so the top edge of the circle must have the larger y.
      EXPECT_GT(c.centre.y - c.radius, topBar);
      EXPECT_LE(c.centre.y + c.radius, screen.y);
      // The stick and the grenade under the left thumb, the rest under the right one.
      EXPECT_EQ(c.centre.x < screen.x * 0.5f, c.name.ends_with("Joystick") || c.name.ends_with("Grenade"));
      // Starting at i + 1 checks each pair once. Circles that just touch are allowed.
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_GE(glm::distance(c.centre, controls[j].centre), c.radius + controls[j].radius) << controls[j].name;
      for (const auto& part : gun) {
        EXPECT_FALSE(meets(c, part)) << "under the weapon, whose outline starts at " << part[0].x << "," << part[0].y;
      }
    }
    const Circle fire = controls[0];
    for (const Circle& c : controls) {
      // The stick is not a button and may be larger than fire.
      if (c.name.ends_with("Joystick")) continue;
      EXPECT_LE(c.radius, fire.radius) << c.name << ": fire is the largest button";
    }
  }
}

TEST_F(LevelLookTest, OnEveryScreenShapeEachPanelsCardSitsUnderTheTopBarAndHoldsAllItsContent) {
  play();
  for (const char* name : {"Objective", "Complete", "Failed", "Pause"}) {
    const std::string panel = std::string("/Canvas/Panels/") + name;
    // Leaves the panel under test as the one that is switched on. Making name a std::string
    // compares the text and not the two pointers.
    for (const char* other : {"Objective", "Complete", "Failed", "Pause"})
      at(std::string("/Canvas/Panels/") + other).setActive(other == std::string(name));
    for (const glm::vec2 screen : kScreens) {
      SCOPED_TRACE(testing::Message() << name << " at " << screen.x << "x" << screen.y);
      Input::setScreenSize(screen);
      // Both rectangles are copied, because the next node() call lays the UI out again.
      const Rect2D bar = node("/Canvas/HUD/TopBar")->rect;
      const Rect2D card = node(panel + "/Card")->rect;
      EXPECT_GE(card.y, bar.y + bar.h) << "the card covers the top bar";
      EXPECT_LE(card.y + card.h, screen.y);
      // Looks at direct children, and each must lie wholly within the card. The card is one of
      // them and is passed over.
      for (SceneObject* child : at(panel).children()) {
        if (child->name() == "Card") continue;
        const Rect2D r = node(panel + "/" + child->name())->rect;
        EXPECT_TRUE(r.y >= card.y && r.y + r.h <= card.y + card.h && r.x >= card.x && r.x + r.w <= card.x + card.w)
            << child->name() << " is off its card";
      }
    }
  }
}

TEST_F(LevelLookTest, EachPromptPointsAtItsControlWithoutCoveringAnyControl) {
  play();
  // Switched on because it is the target of one prompt and an obstacle for the others.
  at("/Canvas/Controls/Grenade").setActive(true);
  const std::pair<const char*, const char*> prompts[] = {
      {"PressFire", "Fire"}, {"PressZoom", "Zoom"}, {"ChangeWeapon", "Weapon"},
      {"PressGrenade", "Grenade"}, {"PressJump", "Jump"}};
  for (const glm::vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Input::setScreenSize(screen);
    for (auto [prompt, control] : prompts) {
      SCOPED_TRACE(prompt);
      const std::string p = std::string("/Canvas/Prompts/") + prompt;
      // One prompt is shown at a time and hidden again at the end of the pass, so each is measured
      // by itself.
      at(p).setActive(true);
      const Rect2D bubble = node(p + "/Bubble")->rect;
      const UiSystem::Node* arrow = node(p + "/Arrow");
      ASSERT_NE(arrow, nullptr);
      const Circle target = circle(std::string("/Canvas/Controls/") + control);
      // The arrow's tip ends at its own control.
      const auto* shape = at(p + "/Arrow").getComponent<ControlGraphic>();
      // The shape's end point is a fraction of its rectangle: (1, 0.5) in a 60 by 40 one at
      // (100,200) lands at (160,220).
      const glm::vec2 tip(arrow->rect.x + shape->to.x * arrow->rect.w, arrow->rect.y + shape->to.y * arrow->rect.h);
      // The tip may stop short of the control's edge by 8 units, scaled to the screen.
      EXPECT_LT(glm::distance(tip, target.centre), target.radius + 8 * FPSHud::unitScale(screen));
      for (const char* other : kControls) {
        const Circle c = circle(std::string("/Canvas/Controls/") + other);
        // Clamping the centre to the bubble gives the bubble's nearest point. A centre inside the
        // bubble is its own nearest point, at distance 0, which fails the check below.
        const glm::vec2 nearest = glm::clamp(c.centre, glm::vec2(bubble.x, bubble.y), glm::vec2(bubble.x + bubble.w, bubble.y + bubble.h));
        EXPECT_GE(glm::distance(nearest, c.centre), c.radius) << "the bubble covers " << other;
      }
      for (const auto& part : weaponOutline(screen)) EXPECT_FALSE(meets(bubble, part)) << "the bubble covers the weapon";
      at(p).setActive(false);
    }
  }
}

TEST_F(LevelLookTest, OnEveryScreenShapeAFingerOnAButtonReachesThatButtonNotTheLookPadBehindIt) {
  play();
  // While a panel is up the thumb controls do not answer, so it has to be closed before touches
  // are tried.
  at("/Canvas/Panels/Objective").setActive(false);
  for (const char* shown : {"/Canvas/Controls/Grenade", "/Canvas/HUD/PickUp", "/Canvas/RideBtn"}) at(shown).setActive(true);
  std::vector<std::string> buttons = {"/Canvas/HUD/PauseBtn", "/Canvas/HUD/PickUp", "/Canvas/RideBtn"};
  for (const char* name : kControls) buttons.push_back(std::string("/Canvas/Controls/") + name);
  for (const glm::vec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Input::setScreenSize(screen);
    // Runs a frame at the new size before asking who takes a touch.
    engine.frame();
    for (const std::string& path : buttons) {
      const Circle c = circle(path);
      // Comparing object addresses proves that the button itself gets the touch, not something
      // drawn over or behind it.
      const Component* taker = UiSystem::find()->handlerAt(c.centre);
      EXPECT_TRUE(taker && &taker->object() == &at(path))
          << path << " is taken by " << (taker ? taker->object().path() : "nothing");
    }
    // A swipe that starts on the top bar's figures still looks around.
    const Component* bar = UiSystem::find()->handlerAt({screen.x * 0.6f, 30});
    EXPECT_TRUE(bar && bar->object().name() == "LookPad");
  }
}

TEST_F(LevelLookTest, APanelCoversPlayPromptsPopUpsAndTheKitHudUntilItCloses) {
  PrefsStore::instance().SetInt("SelectedLevel", 0);  // level 0 starts the tutorial behind the objective panel
  // Loaded here and not through play(), which would select level 1 and mark the tutorial as done.
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/scenes/level.json");
  std::stringstream bytes;
  bytes << in.rdbuf();
  for (auto& e : engine.scenes().loadText(bytes.str(), "level.json", 3)) ADD_FAILURE() << e.describe();
  engine.frame();
  engine.frame();
  FPSHud& hud = *engine.world().findComponent<FPSHud>();
  const FPSPlayer& player = *engine.world().findComponent<FPSPlayer>();
  // Draws into a fresh list on each call, so the count covers this one drawing and zero means that
  // the HUD drew nothing.
  auto hudVertices = [&] {
    Draw2D d;
    hud.drawInto(d, {1280, 720}, player);
    return d.vertices().size();
  };
  // Compares with exactly zero, so a group that is only partly faded does not pass.
  auto faded = [&](const char* group) { return at(group).getComponent<PanelGroup>()->alpha == 0.0f; };
  // The objective panel is up with the swipe prompt and a reward pop-up shown behind it.
  at("/Canvas/Effects/KillReward").setActive(true);
  engine.frame();
  ASSERT_TRUE(at("/Canvas/Panels/Objective").activeInHierarchy());
  // The prompt's own flag is on although it cannot be seen: the cover works through the group's
  // alpha and leaves the object switched on.
  ASSERT_TRUE(at("/Canvas/Prompts/SwipeTouch").activeSelf());
  EXPECT_TRUE(HudCover::covered());
  EXPECT_TRUE(faded("/Canvas/Prompts"));
  EXPECT_TRUE(faded("/Canvas/Effects"));
  EXPECT_EQ(hudVertices(), 0u) << "no crosshair or scope through the panel";
  // The thumb controls, on foot and riding, neither show through nor answer while the panel is up.
  for (const char* controls : {"/Canvas/Controls", "/Canvas/HorseControls", "/Canvas/HorseJump", "/Canvas/RideBtn"}) {
    EXPECT_TRUE(faded(controls)) << controls;
    EXPECT_FALSE(at(controls).getComponent<PanelGroup>()->interactable) << controls;
  }
  // Panels are drawn last, over the HUD, the controls, the prompts and the pop-ups.
  UiSystem::find()->layout();
  const auto& nodes = UiSystem::find()->nodes();
  // The place in the node list stands for the drawing order, with later nodes on top. An object
  // without a node gives -1.
  auto order = [&](const char* path) -> std::ptrdiff_t {
    const auto* node = UiSystem::find()->nodeOf(at(path));
    return node ? node - nodes.data() : -1;
  };
  // (Level 0's first lesson hides crouch and reload, so the look pad stands for the thumb controls.)
  const std::ptrdiff_t panel = order("/Canvas/Panels/Objective");
  for (const char* under : {"/Canvas/HUD/TopBar", "/Canvas/Controls/LookPad", "/Canvas/Prompts/SwipeTouch/Bubble",
                            "/Canvas/Effects/KillReward"}) {
    // Needed before the comparison, because the -1 of an absent node would count as lying under
    // the panel.
    EXPECT_GE(order(under), 0) << under << " is not laid out";
    EXPECT_LT(order(under), panel) << under;
  }

  // Closed: play shows again, the prompt's own flag untouched throughout.
  at("/Canvas/Panels/Objective").setActive(false);
  engine.frame();
  EXPECT_FALSE(HudCover::covered());
  EXPECT_FALSE(faded("/Canvas/Prompts"));
  EXPECT_FALSE(faded("/Canvas/Controls"));
  EXPECT_TRUE(at("/Canvas/Controls").getComponent<PanelGroup>()->interactable);
  // Closing a panel must bring back each group's own setting. Simply switching every group on
  // would pass for the controls but fail here.
  EXPECT_FALSE(at("/Canvas/Prompts").getComponent<PanelGroup>()->interactable) << "the prompts' own setting is kept";
  EXPECT_TRUE(at("/Canvas/Prompts/SwipeTouch").activeSelf());
  EXPECT_GT(hudVertices(), 0u);

  // Pausing covers it again.
  engine.world().findComponent<GameplayController>()->GamePause();
  // The cover is checked after a full frame, as it was for the objective panel.
  engine.frame();
  EXPECT_TRUE(faded("/Canvas/Prompts"));
  EXPECT_EQ(hudVertices(), 0u);
}

}  // namespace
}  // namespace pd::test
