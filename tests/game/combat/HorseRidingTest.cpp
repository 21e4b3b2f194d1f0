// Mounting and dismounting the horse, its stick's four animator parameters, and the ride volumes.
#include "CombatFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/VirtualAxes.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/combat/HorseController.h"
#include "game/combat/HorseJoystick.h"
#include "game/combat/PlayerCollisionDetection.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pd::test {
namespace {

// Builds a small scene of a horse, its on-screen stick, HUD objects and a riding controller, then
// drives them by direct calls. The controller switches objects, moves the player and camera and
// runs the jump, while the stick turns an offset into animator flags and axis values. The horse's
// Animator is the state they share: stick updates and dismounting both write its four flags, and
// the tests read them back as a bit string. The controls start switched off, so a test that reads
// the published axes switches them on first.
class HorseRidingTest : public CombatTest {
 protected:
  void SetUp() override {
    // The default is json::array() because a default-constructed json is null, not an empty list.
    auto obj = [](const char* name, bool active = true, json components = json::array()) {
      return json{{"name", name}, {"active", active}, {"components", std::move(components)}};
    };
    json horse = obj("Horse", true,
                     json::array({{{"type", "Animator"}, {"fields", {{"controller", "horse"}}}}, {{"type", "AudioSource"}, {"fields", {{"clip", "horse_gallop"}}}}}));
    horse["children"] = json::array({obj("Rider", false)});
    // The stick finds its horse by scene path and publishes under these two axis names, which are
    // the keys the tests look up in VirtualAxes.
    json stick = obj("Stick", true,
                     json::array({{{"type", "UiRect"}},
                                  {{"type", "HorseJoystick"},
                                   {"fields", {{"HorseRider", "/Horse"}, {"horizontalAxisName", "HorseX"},
                                               {"verticalAxisName", "HorseY"}}}}}));
    // Only the parent is off. The stick itself is active, so switching HorseControls on is enough
    // to bring it into play.
    json controls = obj("HorseControls", false);
    controls["children"] = json::array({stick});
    // The controller's fields name these objects by path, so renaming one means changing its field
    // too. PlayerPosition is in no field, yet its coordinates (5, 0, 7) are where the dismount
    // test expects the player.
    json objects = json::array(
        {horse, controls, obj("FpsCanvas"), obj("HorseCamera", false), obj("RideBtn", false), obj("JumpBtn", false),
         obj("CamHolder"), obj("PlayerHolder"), obj("WeaponsHolder"), obj("GunShown"),
         obj("Hint", true, json::array({{{"type", "Image"}, {"enabled", false}}})),
         {{"name", "PlayerPosition"}, {"position", {5, 0, 7}}},
         obj("Riding", true,
             json::array({{{"type", "HorseController"},
                           {"fields",
                            {{"fpsCanvas", "/FpsCanvas"}, {"HorseCamera", "/HorseCamera"},
                             {"HorseControlls", "/HorseControls"}, {"rideButton", "/RideBtn"},
                             {"jumpButton", "/JumpBtn"}, {"fpsMainCam", "/CamHolder"},
                             {"fpsPlayer", "/PlayerHolder"}, {"fpsWeapons", "/WeaponsHolder"},
                             {"horseRider", "/Horse/Rider"}, {"HorseModel", "/Horse"},
                             {"mouseLookImg", "/Hint"}, {"onFootHud", {"/GunShown"}}}}}}))});
    load({}, {0, 0, 0}, objects);
  }
  HorseController& riding() { return *at("/Riding")->getComponent<HorseController>(); }
  HorseJoystick& stick() { return *at("/HorseControls/Stick")->getComponent<HorseJoystick>(); }
  Animator& horse() { return *at("/Horse")->getComponent<Animator>(); }
  // One digit a flag in the order Run, Back, TurnRight, TurnLeft: "1001" is Run with TurnLeft.
  std::string params() {
    std::string s;
    for (const char* p : {"Run", "Back", "TurnRight", "TurnLeft"}) s += horse().GetBool(p) ? '1' : '0';
    return s;
  }
  // The inverse of params(), so both name lists must keep the same order. `bits` needs at least
  // four characters, as the index is not checked.
  void setParams(const std::string& bits) {
    const char* names[] = {"Run", "Back", "TurnRight", "TurnLeft"};
    for (int i = 0; i < 4; ++i) horse().SetBool(names[i], bits[size_t(i)] == '1');
  }
};

TEST_F(HorseRidingTest, StickOffsetsSetTheFourHorseParameters) {
  // Parameters read Run, Back, TurnRight, TurnLeft.
  struct Case {
    const char* what;
    glm::vec2 offset;
    const char* before;
    const char* after;
  } cases[] = {
      {"straight up runs and keeps the turn it had", {0, 100}, "0101", "1001"},
      {"up and left", {-60, 40}, "0000", "1010"},
      {"up and right", {60, 40}, "0000", "1001"},
      {"back keeps the turn", {0, -30}, "1010", "0110"},
      {"exactly half the range to the left changes no turn", {-50, 20}, "0001", "1001"},
      {"exactly half the range to the right changes no turn", {50, 20}, "0010", "1000"},
      {"centre clears all", {0, 0}, "1110", "0000"},
  };
  // All four flags are set before each update so that the ones the stick leaves alone show up.
  // From "0101", the offset (0, 100) sets Run, clears Back and leaves TurnLeft, giving "1001". A
  // turn changes only beyond 50 to a side: -60 sets TurnRight and 60 sets TurnLeft, while -50 and
  // 50 keep what was there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setParams(c.before);
    // HorseControls is still off during these cases; a direct call reaches the horse's animator
    // all the same.
    stick().UpdateVirtualAxes(c.offset);
    EXPECT_EQ(params(), c.after);
  }
  // Axis values are the offsets over the range, published under the stick's names.
  at("/HorseControls")->setActive(true);
  // With a range of 100, -25 / 100 gives -0.25 and 100 / 100 gives 1.
  stick().UpdateVirtualAxes({-25, 100});
  EXPECT_FLOAT_EQ(VirtualAxes::get("HorseX"), -0.25f);
  EXPECT_FLOAT_EQ(VirtualAxes::get("HorseY"), 1.0f);
}

TEST_F(HorseRidingTest, DraggingClampsToTheRangeAndReleasingCentresTheKnob) {
  at("/HorseControls")->setActive(true);
  // Gives the stick its first frame before the press; the next test covers a press that comes
  // earlier.
  frames(1);
  PointerEvent e;
  e.rect = {100, 100, 40, 40};  // centre (120, 120)
  e.position = {120, 120};
  stick().pointerDown(e);
  // The pointer has moved (0.7, -320) from the press. Upward travel counts as positive y and is
  // cut from 320 to 100, and the sideways fraction must vanish, since the comparison with (0, 100)
  // is exact.
  e.position = {120.7f, -200};  // far up: clamped to the range
  stick().pointerDrag(e);
  EXPECT_EQ(stick().offset(), glm::vec2(0, 100));
  EXPECT_EQ(params(), "1000");
  EXPECT_FLOAT_EQ(VirtualAxes::get("HorseY"), 1.0f);
  stick().pointerUp(e, true);
  EXPECT_EQ(stick().offset(), glm::vec2(0, 0));
  EXPECT_EQ(params(), "0000");
  EXPECT_FLOAT_EQ(VirtualAxes::get("HorseX"), 0.0f);
  EXPECT_FLOAT_EQ(VirtualAxes::get("HorseY"), 0.0f);
  at("/HorseControls")->setActive(false);
  EXPECT_FALSE(VirtualAxes::has("HorseY")) << "a switched-off stick takes its axes away";
}

TEST_F(HorseRidingTest, AFingerOnTheStickBeforeItsFirstFrameStillMovesItFromItsOwnSpot) {
  UiRect& rect = *at("/HorseControls/Stick")->getComponent<UiRect>();
  // Set before the controls come on, so this is the spot the stick has to remember as its home.
  rect.anchoredPosition = {200, -180};
  riding().HorseControlsEnable();  // the finger lands in the frame the controls appear
  PointerEvent e;
  e.rect = {100, 100, 40, 40};
  e.position = {120, 60};
  stick().pointerDown(e);
  // The press comes before this first frame. If the stick recorded its home only now, it would
  // take the dragged place for it, and the release would not bring it back to y = -180.
  frames(1);
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(200, -240)) << "60 px up from its spot";
  stick().pointerUp(e, true);
  EXPECT_EQ(rect.anchoredPosition, glm::vec2(200, -180)) << "back on its authored spot";
}

TEST_F(HorseRidingTest, MountingHandsTheViewToTheHorseAndDismountingSetsThePlayerDownAtTheMarker) {
  SceneObject& player = playerObject();
  SceneObject& camera = *at("/FPS Player/FPS Camera");
  // Taken before mounting, because riding takes the camera out of its place under the player and
  // dismounting must restore this exact offset.
  const glm::vec3 cameraLocal = camera.localPosition();
  riding().HorseControlsEnable();
  EXPECT_EQ(player.parent(), at("/PlayerHolder"));
  EXPECT_FALSE(at("/FpsCanvas")->activeSelf());
  for (const char* shown : {"/Horse/Rider", "/HorseCamera", "/HorseControls", "/JumpBtn"})
    EXPECT_TRUE(at(shown)->activeSelf()) << shown;
  EXPECT_FALSE(at("/RideBtn")->activeSelf());
  EXPECT_FALSE(at("/GunShown")->activeSelf()) << "no gun in hand while riding";
  // Checked through the hierarchy, since the player and camera may be hidden by a parent as well
  // as by their own flag.
  EXPECT_FALSE(player.activeInHierarchy());
  EXPECT_FALSE(camera.activeInHierarchy());

  advance(1);
  // Pushing the stick while riding, then getting off.
  stick().UpdateVirtualAxes({0, 80});
  // Run has to be on here, or the "0000" after dismounting would prove nothing.
  ASSERT_EQ(params(), "1000");
  riding().HorseControlsDisable();
  // StopRide is a stored flag that carries the dismount over to the stick, which consumes it on
  // its next update.
  EXPECT_EQ(prefs().GetInt("StopRide"), 1);
  EXPECT_EQ(params(), "0000");
  EXPECT_TRUE(at("/FpsCanvas")->activeSelf());
  EXPECT_TRUE(at("/GunShown")->activeSelf());
  for (const char* hidden : {"/Horse/Rider", "/HorseCamera", "/HorseControls", "/JumpBtn"})
    EXPECT_FALSE(at(hidden)->activeSelf()) << hidden;
  EXPECT_TRUE(player.activeInHierarchy());
  EXPECT_EQ(player.position(), glm::vec3(5, 0, 7));
  // The camera hangs under the player again, so the view follows it.
  EXPECT_EQ(camera.parent(), &player);
  EXPECT_EQ(camera.localPosition(), cameraLocal);

  // The stick's next update clears the horse whatever the knob says, and the one-shot stop with it.
  setParams("1010");
  // An offset of (0, 80) gave "1000" while riding. With StopRide at 1 the same offset gives
  // "0000", and the flag returns to 0.
  stick().UpdateVirtualAxes({0, 80});
  EXPECT_EQ(params(), "0000");
  EXPECT_EQ(prefs().GetInt("StopRide"), 0);

  EXPECT_TRUE(at("/Hint")->getComponent<UiImage>()->enabled());
  // No time has passed since the dismount, so the checks at 2.9 s and 3.1 s bracket a hint that
  // lasts about three seconds.
  advance(2.9);
  EXPECT_TRUE(at("/Hint")->getComponent<UiImage>()->enabled());
  advance(0.2);
  EXPECT_FALSE(at("/Hint")->getComponent<UiImage>()->enabled());
}

TEST_F(HorseRidingTest, TheJumpButtonLeapsTheRiddenHorseOnceAndSetsItDownWhereItLeft) {
  SceneObject& horseAt = *at("/Horse");
  riding().HorseJump();
  advance(0.3);
  EXPECT_EQ(horseAt.position().y, 0.0f) << "a horse without its rider stands";
  EXPECT_EQ(played("horse_jump"), 0);

  riding().HorseControlsEnable();
  riding().HorseJump();
  float top = 0;
  // Runs until the horse lands, sampling the height once a frame. The repeated calls would restart
  // the leap or add to the sound counts below if the controller accepted them in the air.
  while (riding().airborne) {
    riding().HorseJump();  // presses in the air do nothing
    top = std::max(top, horseAt.position().y);
    frames(1);
  }
  // The true peak can fall between two frames, hence the tolerance.
  EXPECT_NEAR(top, riding().jumpHeight, 0.05f);
  EXPECT_FALSE(at("/Horse")->getComponent<AudioSource>()->isPlaying()) << "a horse standing makes no hoofbeats";
  EXPECT_EQ(horseAt.position().y, 0.0f);
  EXPECT_EQ(played("horse_jump"), 1);
  EXPECT_EQ(played("landing"), 1);

  // Getting off in mid-air lands the horse at once.
  riding().HorseJump();
  advance(0.3);
  // Makes sure the horse is well off the ground, so that the drop to 0 right after dismounting,
  // with no frame in between, means something.
  ASSERT_GT(horseAt.position().y, 0.5f);
  riding().HorseControlsDisable();
  EXPECT_FALSE(riding().airborne);
  EXPECT_EQ(horseAt.position().y, 0.0f);
  // A further second shows that no remainder of the broken-off jump lifts the horse again.
  advance(1);
  EXPECT_EQ(horseAt.position().y, 0.0f);
}

TEST_F(HorseRidingTest, TheGallopStopsAtAWallAndAJumpClearsAKneeHighOne) {
  // Raising the centre by half the height stands the box on the ground. `z` is the middle of a box
  // 0.5 thick, so the sandbags at 4 span 3.75 to 4.25.
  auto wall = [&](const char* name, float z, float height) {
    SceneObject& o = engine.world().create(name);
    o.setPosition({0, height / 2, z});
    o.addComponent<Collider>().size = {6, height, 0.5f};
  };
  wall("Wall", 8, 3);
  wall("Sandbags", 4, 0.8f);
  SceneObject& at0 = *at("/Horse");
  // The gallop's movement comes from the animation's root motion, so setting Run is what carries
  // the horse forward.
  horse().applyRootMotion = true;
  riding().HorseControlsEnable();
  frames(1);
  horse().SetBool("Run", true);
  // Galloping at the sandbags stops short of them, to the sound of its hooves.
  advance(1.5);
  EXPECT_TRUE(at("/Horse")->getComponent<AudioSource>()->isPlaying());
  // Below 3 means at least 0.75 short of the sandbags' near face at 3.75.
  EXPECT_LT(at0.position().z, 4 - 1.0f);
  EXPECT_GT(at0.position().z, 1.0f) << "it did gallop up to them";
  // Over them in a leap, then up against the wall, whose face it never passes.
  riding().HorseJump();
  // Run is still set, so after landing beyond 4.25 the horse gallops on until the wall holds it.
  advance(3);
  EXPECT_GT(at0.position().z, 4.5f) << "the jump carried it over the sandbags";
  EXPECT_LT(at0.position().z, 8 - 1.0f);
  EXPECT_EQ(at0.position().y, 0.0f);
  // Turned about, it gallops away freely.
  at0.setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  const float before = at0.position().z;
  horse().SetBool("Run", false);
  advance(0.2);
  riding().HorseJump();
  horse().SetBool("Run", true);
  advance(0.5);
  // Facing the other way, leaving the wall means a falling z: more than 2 within half a second.
  EXPECT_LT(at0.position().z, before - 2);
  // Run is still set at this point, so the hooves must fall silent because of the dismount.
  riding().HorseControlsDisable();
  EXPECT_FALSE(at("/Horse")->getComponent<AudioSource>()->isPlaying()) << "quiet once the rider is off";
}

TEST_F(HorseRidingTest, RideButtonStaysWhileThePlayerIsInAnyRideVolume) {
  auto& detection = playerObject().addComponent<PlayerCollisionDetection>();
  frames(1);
  auto volume = [&](const char* name, const char* tag) {
    SceneObject& o = engine.world().create(name);
    o.setTag(tag);
    auto& c = o.addComponent<Collider>();
    c.isTrigger = true;
    // No frame runs once the volumes exist, so the entries and exits come only from the direct
    // calls below.
    return Ref<Object>(&c);
  };
  Ref<Object> a = volume("RideA", "Ride"), b = volume("RideB", "Ride"), other = volume("Other", "Untagged");
  detection.onTriggerEnter(a);
  detection.onTriggerEnter(b);
  EXPECT_TRUE(at("/RideBtn")->activeSelf());
  // Two entries less one exit leave one volume, so the button has to stay until b is left as well.
  detection.onTriggerExit(a);
  EXPECT_TRUE(at("/RideBtn")->activeSelf()) << "still inside the other volume";
  detection.onTriggerEnter(other);
  detection.onTriggerExit(other);
  EXPECT_TRUE(at("/RideBtn")->activeSelf()) << "other tags are ignored";
  detection.onTriggerExit(b);
  EXPECT_FALSE(at("/RideBtn")->activeSelf());
}

}  // namespace
}  // namespace pd::test
