#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/HorseModel.h"
#include "engine/render/HumanoidModel.h"

namespace pd {
namespace {

struct Extent {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  float feetSpread = 0;  // how far apart along z the low pieces (feet, shins) are
};

// World-space box around every piece (each primitive fits a unit box; capsules are taller by their height).
Extent measure(const std::vector<ModelPiece>& pieces) {
  Extent e;
  float groundLo = 1e9f, groundHi = -1e9f;
  for (const ModelPiece& p : pieces) {
    float hy = p.kind == PrimitiveKind::Capsule ? 0.5f * p.capsuleHeight : 0.5f;
    glm::vec3 plo{1e9f}, phi{-1e9f};
    for (int i = 0; i < 8; ++i) {
      glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? hy : -hy, (i & 4) ? 0.5f : -0.5f, 1.0f);
      glm::vec3 w(p.transform * corner);
      plo = glm::min(plo, w);
      phi = glm::max(phi, w);
    }
    e.lo = glm::min(e.lo, plo);
    e.hi = glm::max(e.hi, phi);
    if (plo.y < 0.3f) {
      float z = 0.5f * (plo.z + phi.z);
      groundLo = std::min(groundLo, z);
      groundHi = std::max(groundHi, z);
    }
  }
  e.feetSpread = groundHi > groundLo ? groundHi - groundLo : 0.0f;
  return e;
}

Extent humanoid(const char* state, float time) {
  std::vector<ModelPiece> pieces;
  HumanoidModel::build({state, time}, {}, pieces);
  return measure(pieces);
}

TEST(HumanoidModel, StateNamesMapOntoMotions) {
  using M = HumanoidModel::Motion;
  const std::pair<const char*, M> cases[] = {
      {"Idle", M::Idle},    {"walk", M::Walk},    {"Run", M::Run},       {"Fire", M::Fire},   {"Shoot", M::Fire},
      {"Hitted_2", M::Hit}, {"Dead", M::Dead},    {"Locomotion", M::Walk}, {"", M::Idle},   {"Dance", M::Idle},    {"Riding", M::Ride},
  };
  for (auto [name, motion] : cases) EXPECT_EQ(HumanoidModel::motionOf(name), motion) << name;
}

TEST(HumanoidModel, StandsOnItsFeetAndLiesDownWhenDead) {
  Extent idle = humanoid("Idle", 0.3f);
  EXPECT_NEAR(idle.lo.y, 0.0f, 0.06f);
  EXPECT_GT(idle.hi.y, 1.7f);
  EXPECT_LT(idle.hi.y, 1.95f);
  EXPECT_LT(idle.hi.x - idle.lo.x, 1.0f);

  Extent falling = humanoid("Dead", 0.3f);
  Extent dead = humanoid("Dead", 1.0f);
  EXPECT_LT(dead.hi.y, 0.6f);
  EXPECT_GT(dead.lo.y, -0.1f);  // on the ground, not through it
  EXPECT_GT(falling.hi.y, dead.hi.y);
  EXPECT_EQ(humanoid("Dead", 5.0f).hi.y, dead.hi.y);  // stays down
  EXPECT_LT(dead.lo.z, -1.2f);  // fell backwards
}

TEST(HumanoidModel, StridesWhenMovingAndRunsLonger) {
  float standing = humanoid("Idle", 0.25f).feetSpread;
  float walking = humanoid("Walk", 0.25f).feetSpread;
  EXPECT_LT(standing, 0.12f);
  EXPECT_GT(walking, standing + 0.2f);
  EXPECT_GT(humanoid("Run", 0.25f).hi.z - humanoid("Run", 0.25f).lo.z,
            humanoid("Walk", 0.25f).hi.z - humanoid("Walk", 0.25f).lo.z);
  // The pose repeats every whole cycle.
  EXPECT_EQ(humanoid("Walk", 1.25f).hi, humanoid("Walk", 0.25f).hi);
}

TEST(HumanoidModel, RaisesTheRifleToFire) {
  std::vector<ModelPiece> ready, firing, unarmed;
  HumanoidModel::build({"Idle", 0.5f}, {}, ready);
  HumanoidModel::build({"Fire", 0.5f}, {}, firing);
  HumanoidModel::Look look;
  look.rifle = false;
  HumanoidModel::build({"Idle", 0.5f}, look, unarmed);
  EXPECT_LT(unarmed.size(), ready.size());
  // The barrel is the only cylinder; firing lifts it to about eye height and levels it.
  auto barrel = [](const std::vector<ModelPiece>& ps) {
    auto it = std::find_if(ps.begin(), ps.end(), [](auto& p) { return p.kind == PrimitiveKind::Cylinder; });
    return glm::vec3(it->transform[3]);
  };
  EXPECT_GT(barrel(firing).y, barrel(ready).y + 0.2f);
  EXPECT_GT(barrel(firing).y, 1.3f);
}

TEST(HorseModel, SteeringFlagsChooseTheGait) {
  using G = HorseModel::Gait;
  struct Case {
    PoseInput pose;
    G gait;
  };
  const Case cases[] = {
      {{"Idle", 0, false, false, false, false}, G::Idle},
      {{"Idle", 0, true, true, true, false}, G::Run},         // run wins over everything
      {{"Idle", 0, false, true, false, true}, G::Back},
      {{"Idle", 0, false, false, true, false}, G::TurnLeft},
      {{"Idle", 0, false, false, true, true}, G::Idle},       // both turns cancel out
      {{"Gallop", 0, false, false, false, false}, G::Run},    // without flags the state name decides
      {{"TurnRight", 0, false, false, false, false}, G::TurnRight},
  };
  for (const Case& c : cases) EXPECT_EQ(HorseModel::gaitOf(c.pose), c.gait) << c.pose.state;
}

TEST(HorseModel, StandsOnItsHoovesAndGallops) {
  auto horse = [](PoseInput pose) {
    std::vector<ModelPiece> pieces;
    HorseModel::build(pose, {}, pieces);
    return measure(pieces);
  };
  Extent idle = horse({"Idle", 0.2f});
  EXPECT_NEAR(idle.lo.y, 0.0f, 0.06f);
  EXPECT_GT(idle.hi.y, 1.8f);  // the head stands above the saddle
  EXPECT_GT(idle.hi.z - idle.lo.z, 2.0f);
  // The saddle's top is where a riding soldier's seat goes; his legs then hang down the flanks.
  std::vector<ModelPiece> horsePieces;
  HorseModel::build({"Idle", 0}, {}, horsePieces);
  float saddleTop = -1;
  for (const ModelPiece& p : horsePieces)
    if (p.color == HorseModel::Look{}.saddle) saddleTop = std::max(saddleTop, p.transform[3].y + 0.5f * glm::length(glm::vec3(p.transform[1])));
  EXPECT_NEAR(HorseModel::saddleHeight(), saddleTop, 0.06f);  // the cantle rises a little behind the seat
  Extent rider = humanoid("Ride", 0.2f);
  EXPECT_LT(rider.lo.y, -0.4f);
  EXPECT_GT(rider.lo.y, -0.95f);  // feet above the hooves when seated on the saddle
  EXPECT_GT(rider.hi.y, 0.8f);

  PoseInput run{"Idle", 0.3f};
  run.run = true;
  PoseInput walk{"Walk", 0.3f};
  EXPECT_GT(horse(run).hi.z - horse(run).lo.z, horse(walk).hi.z - horse(walk).lo.z);
  PoseInput back{"Walk", 0.3f};
  back.back = true;
  PoseInput backLater{"Walk", 0.7f};
  // Backing up is the walk played in reverse.
  EXPECT_EQ(horse(back).lo, horse(backLater).lo);
}

}  // namespace
}  // namespace pd
