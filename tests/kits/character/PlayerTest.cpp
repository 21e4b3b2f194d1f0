#include <cmath>
#include <limits>

#include "KitFixture.h"

namespace pd::test {
namespace {

class PlayerTest : public KitTest {
 protected:
  void SetUp() override {
    floor();
    makePlayer();
    frames(2);
  }
};

TEST_F(PlayerTest, HitsReportTheHealthLeftToTheRegisteredReceiverAndSkipWithoutOne) {
  player->Hurt(30);  // nobody registered: the hit still lands
  EXPECT_FLOAT_EQ(player->hitPoints(), 70);

  SceneObject& gm = world().create("GameManager");
  auto& receiver = gm.addComponent<HealthRecorder>();
  HealthReceiver::setCurrent(&receiver);
  player->Hurt(25);
  KitHit blow;
  blow.damage = 10;
  blow.attacker = Ref<SceneObject>(&gm);
  blow.melee = true;
  player->ApplyDamage(blow);
  EXPECT_EQ(receiver.reports, (std::vector<float>{45, 35}));

  // A receiver that went away with its scene reads as absent.
  world().destroy(&gm);
  frames(1);
  EXPECT_EQ(HealthReceiver::current(), nullptr);
  player->Hurt(5);
  EXPECT_FLOAT_EQ(player->hitPoints(), 30);
}

TEST_F(PlayerTest, TheLastHitRemembersWhereItCameFromFlatOnTheGround) {
  SceneObject& shooter = world().create("Shooter");
  shooter.setPosition(player->object().position() + glm::vec3(-8, 3, 0));
  struct Case {
    const char* what;
    bool withAttacker;
    glm::vec3 travel;
    glm::vec3 from;
  };
  for (const Case& c : {Case{"an enemy's round", true, {1, 0, 0}, {-1, 0, 0}},
                        Case{"a blast from behind", false, {0, 0.6f, 0.8f}, {0, 0, -1}},
                        Case{"no telling where", false, {0, 0, 0}, {0, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    KitHit h;
    h.damage = 1;
    h.direction = c.travel;
    if (c.withAttacker) h.attacker = Ref<SceneObject>(&shooter);
    player->ApplyDamage(h);
    EXPECT_NEAR(glm::distance(player->lastHitFrom(), c.from), 0, 1e-4f);
  }
}

TEST_F(PlayerTest, NonsenseDamageIsIgnoredAndDeathEndsTheReports) {
  auto& receiver = world().create("GameManager").addComponent<HealthRecorder>();
  HealthReceiver::setCurrent(&receiver);
  for (float bad : {-20.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    player->Hurt(bad);
  EXPECT_FLOAT_EQ(player->hitPoints(), 100);
  EXPECT_TRUE(receiver.reports.empty());

  player->Hurt(150);  // overkill stops at 0
  EXPECT_EQ(receiver.reports, (std::vector<float>{0}));
  EXPECT_TRUE(player->dead());
  player->Hurt(10);
  EXPECT_EQ(receiver.reports.size(), 1u);

  player->Restart();
  EXPECT_TRUE(player->restarting());
  EXPECT_FALSE(player->dead());
  EXPECT_FLOAT_EQ(player->hitPoints(), 100);
  engine.advanceRealTime(0.5);
  EXPECT_FALSE(player->restarting());
}

TEST_F(PlayerTest, BulletTimeSlowsGameTimeWhileAskedAndRestoresIt) {
  input->record.bulletTimePress = true;
  frames(1);
  EXPECT_TRUE(player->bulletTimeActive());
  EXPECT_TRUE(player->slowMotionEffect());
  EXPECT_DOUBLE_EQ(engine.clocks().timeScale, 0.25);

  // A pause during bullet time stays a pause; the resume after it is slowed again.
  engine.setTimeScale(0);
  frames(2);
  EXPECT_DOUBLE_EQ(engine.clocks().timeScale, 0);
  engine.setTimeScale(1);
  frames(1);
  EXPECT_DOUBLE_EQ(engine.clocks().timeScale, 0.25);

  input->record.bulletTimePress = false;
  frames(1);
  EXPECT_FALSE(player->bulletTimeActive());
  EXPECT_FALSE(player->slowMotionEffect());
  EXPECT_DOUBLE_EQ(engine.clocks().timeScale, 1);

  player->bulletTimeScale = 0.5f;  // a scene may choose its own
  input->record.bulletTimePress = true;
  frames(1);
  EXPECT_DOUBLE_EQ(engine.clocks().timeScale, 0.5);
}

TEST_F(PlayerTest, WalksSprintsAndIsStoppedByWalls) {
  box("Wall", {0, 1.5f, 20}, {10, 3, 1});
  input->record.moveY = 1;
  frames(30);
  const float walked = player->object().position().z;
  EXPECT_GT(player->speed(), player->walkSpeed * 0.9f);
  EXPECT_LE(player->speed(), player->walkSpeed + 0.01f);
  input->record.sprintHold = true;
  frames(30);
  EXPECT_GT(player->speed(), player->walkSpeed + 1);
  frames(240);
  // Against the wall: its face at z 19.5, less the capsule's radius.
  EXPECT_NEAR(player->object().position().z, 19.5f - player->capsuleRadius, 0.05f);
  EXPECT_GT(walked, 1.0f);
  EXPECT_TRUE(player->grounded());
}

TEST_F(PlayerTest, PlacingAndTurningThePlayersObjectCarryTheBodyAndTheView) {
  player->object().setPosition({30, 2, -40});  // as the game does when a level starts
  player->object().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  frames(60);
  EXPECT_NEAR(look->yaw(), 90, 1e-3f);
  EXPECT_NEAR(player->object().forward().x, 1, 1e-4f);
  EXPECT_NEAR(player->object().position().x, 30, 1e-3f);
  EXPECT_NEAR(player->object().position().z, -40, 1e-3f);
  EXPECT_NEAR(player->object().position().y, 0, 0.02f);  // and it falls to the floor from there
  EXPECT_TRUE(player->grounded());
}

TEST_F(PlayerTest, ThePlayerWalksThroughACollidersItWasToldToIgnoreEvenAfterCrouching) {
  SceneObject& crate = box("Crate", {0, 0.5f, 3}, {2, 1, 0.5f});
  player->ignoreCollisionWith(*crate.getComponent<Collider>());
  input->record.crouchHold = true;
  frames(2);
  input->record.crouchHold = false;
  input->record.moveY = 1;
  frames(90);
  EXPECT_GT(player->object().position().z, 4.0f);
}

TEST_F(PlayerTest, WalksUpAWalkableRampStandsStillOnItAndIsTurnedBackByASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{25, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    // Eight metres long, its foot on the floor at z 2.
    const float a = glm::radians(c.degrees);
    SceneObject& ramp = box("Ramp", {0, 4 * std::sin(a), 2 + 4 * std::cos(a)}, {4, 0.01f, 8});
    ramp.setRotation(glm::angleAxis(glm::radians(-c.degrees), glm::vec3(1, 0, 0)));  // rising toward +z
    player->object().setPosition({0, 0, 0});
    frames(2);
    input->record.moveY = 1;
    frames(90);
    input->record.moveY = 0;
    const float height = player->object().position().y;
    EXPECT_EQ(height > 1.0f, c.climbs) << height;
    if (c.climbs) {
      frames(40);  // coming to a halt
      const glm::vec3 stopped = player->object().position();
      frames(120);  // no creeping down the slope while standing
      EXPECT_NEAR(glm::length(player->object().position() - stopped), 0, 0.02f);
    }
    world().destroy(&ramp);
    frames(1);
  }
}

TEST_F(PlayerTest, ClimbsStepsJumpsAndLandsAndCannotStandUpUnderALowCeiling) {
  box("Step", {0, 0.15f, 6}, {4, 0.3f, 8});  // a 0.3 step up at z 2, running on to z 10
  input->record.moveY = 1;
  frames(60);
  EXPECT_GT(player->object().position().z, 2.5f);
  EXPECT_NEAR(player->object().position().y, 0.3f, 0.02f);
  input->record.moveY = 0;
  frames(30);

  input->record.jumpPress = true;
  frames(10);
  EXPECT_GT(player->object().position().y, 0.8f);
  frames(60);  // a held jump does not bounce again
  EXPECT_TRUE(player->grounded());
  EXPECT_NEAR(player->object().position().y, 0.3f, 0.02f);
  input->record.jumpPress = false;

  // A slab from z 7 to 9 whose underside is 1.4 above the step: crouch under it, let go there, and the
  // player stays down until it is clear of the slab.
  box("Slab", {0, 0.3f + 1.4f + 0.25f, 8}, {4, 0.5f, 2});
  input->record.crouchHold = true;
  input->record.moveY = 1;
  for (int i = 0; i < 600 && player->object().position().z < 7.8f; ++i) frames(1);
  ASSERT_GE(player->object().position().z, 7.8f);
  input->record.moveY = 0;
  input->record.crouchHold = false;
  frames(10);
  EXPECT_TRUE(player->crouching());
  input->record.moveY = 1;
  for (int i = 0; i < 600 && player->object().position().z < 9.8f; ++i) frames(1);
  ASSERT_GE(player->object().position().z, 9.8f);
  frames(2);
  EXPECT_FALSE(player->crouching());
}

TEST_F(PlayerTest, LookUsesATenthOfThePointerTimesSensitivityWithinPitchLimits) {
  look->setSensitivity(2);
  EXPECT_FLOAT_EQ(look->baseSensitivity, 2);
  EXPECT_FLOAT_EQ(look->sensitivity(), 2);
  const float yaw0 = look->yaw();
  look->setPointer({30, 10});
  frames(1);
  EXPECT_NEAR(look->yaw() - yaw0, 6, 1e-4);   // 30 / 10 * 2
  EXPECT_NEAR(look->pitch(), 2, 1e-4);
  frames(1);  // the pointer counts for its frame only
  EXPECT_NEAR(look->yaw() - yaw0, 6, 1e-4);

  // Looking right turns the body's forward toward +x; up lifts the eye.
  EXPECT_GT(player->object().forward().x, 0.05f);
  EXPECT_GT(eye().forward().y, 0.01f);

  look->setPointer({0, 10000});
  frames(1);
  EXPECT_FLOAT_EQ(look->pitch(), look->maximumPitch);

  look->allowAiming(false);
  look->setPointer({50, -50});
  frames(1);
  EXPECT_NEAR(look->yaw() - yaw0, 6, 1e-4);
  EXPECT_FLOAT_EQ(look->pitch(), look->maximumPitch);
}

TEST_F(PlayerTest, APlacementByTheGameSticksHoweverThePlayerWasHeldMeanwhile) {
  // The ways a ride or a cut-scene hands the player back: moved while walking, while switched off, and
  // parked under a moving holder while off, then put back under its old parent and placed.
  enum class Held { Walking, SwitchedOff, ParkedUnderAHolder };
  for (const Held held : {Held::Walking, Held::SwitchedOff, Held::ParkedUnderAHolder}) {
    SCOPED_TRACE(int(held));
    SceneObject& p = player->object();
    input->record.moveY = 1;  // walking on when it happens
    frames(10);
    const glm::vec3 mounted = p.position();
    SceneObject& holder = world().create("PlayerHolder");
    if (held == Held::ParkedUnderAHolder) {
      p.setParent(&holder);
      holder.setPosition({5, 1, 5});  // the holder rides along
    }
    if (held != Held::Walking) {
      p.setActive(false);
      frames(20);
      p.setActive(true);
    }
    if (held == Held::ParkedUnderAHolder) {
      p.setParent(nullptr, false);
      p.setLocalPosition(mounted);  // back where it mounted, as the ride restores it
    }
    input->record.moveY = 0;
    const glm::vec3 marker{-20, 0, 12};
    p.setPosition(marker);
    frames(1);
    EXPECT_NEAR(glm::length(glm::vec2(p.position().x - marker.x, p.position().z - marker.z)), 0, 0.05f);
    frames(60);  // and it stays there: the body was moved too, and the walking speed did not carry over
    EXPECT_NEAR(glm::length(glm::vec2(p.position().x - marker.x, p.position().z - marker.z)), 0, 0.05f);
    EXPECT_NEAR(p.position().y, 0, 0.02f);
    world().destroy(&holder);
    frames(1);
  }
}

TEST_F(PlayerTest, TheViewNeverRollsThroughSlowMotionRecoilAndATiltedPlacement) {
  // Roll shows as the eye's right axis leaving the horizontal.
  auto roll = [&] { return glm::degrees(std::asin(std::clamp(eye().right().y, -1.0f, 1.0f))); };
  Weapon& w = addWeapon(0, 1, true);
  w.recoil = 2;
  weapons->Select(0);
  engine.advanceGameTime(2 * weapons->switchTime + 0.05);
  look->setPointer({40, -20});
  input->record.bulletTimePress = true;
  input->record.fireHold = true;
  for (int i = 0; i < 60; ++i) {
    look->setPointer({float(i % 7) - 3, float(i % 5) - 2});
    frames(1);
    ASSERT_NEAR(roll(), 0, 1e-3) << "slowed, frame " << i;
  }
  EXPECT_LT(w.bulletsLeft, 30);  // the recoil kicked the view meanwhile
  input->record.fireHold = false;
  input->record.bulletTimePress = false;
  frames(30);
  EXPECT_NEAR(roll(), 0, 1e-3);

  // The game places the player with a tilted marker: the heading is kept, the tilt is not.
  player->object().setRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(6.0f), glm::vec3(0, 0, 1)));
  frames(1);
  EXPECT_NEAR(roll(), 0, 1e-3);
  EXPECT_NEAR(look->yaw(), 30, 0.5f);

  // The eye hung under a tilted holder on the body (a mount, a ride's seat) still sees level.
  SceneObject& seat = world().create("Seat", &player->object());
  seat.setLocalRotation(glm::angleAxis(glm::radians(6.0f), glm::vec3(0, 0, 1)));
  eye().setParent(&seat);
  frames(1);
  EXPECT_NEAR(roll(), 0, 1e-3);
}

class EyeTest : public KitTest {};

TEST_F(EyeTest, WithoutACameraObjectTheEyeIsTheFirstChildThatSees) {
  floor();
  makePlayer({0, 0, 0}, "PlayerCamera");
  frames(2);
  EXPECT_EQ(player->eye(), &eye());
  EXPECT_EQ(player->cameraObject.get(), &eye());
  EXPECT_NEAR(eye().localPosition().y, player->standingHeight - player->eyeBelowTop, 1e-3f);

  // A look without a camera counts too, and a camera below a child that does not see is found depth first.
  SceneObject& other = world().create("Other");
  other.setActive(false);  // only its hierarchy matters here
  SceneObject& rig = world().create("Rig", &other);
  SceneObject& deep = world().create("Head", &rig);
  deep.addComponent<FPSLook>();
  auto& second = other.addComponent<FPSPlayer>();
  EXPECT_EQ(second.eye(), &deep);
}

}  // namespace
}  // namespace pd::test
