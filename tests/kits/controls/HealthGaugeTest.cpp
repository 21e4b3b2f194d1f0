#include <gtest/gtest.h>

#include "kits/controls/HealthGauge.h"

namespace pd::test {
namespace {

TEST(HealthGauge, RunsFromGreenThroughAmberToRedAsHealthFalls) {
  const glm::vec4 full = HealthGauge::colourFor(1.0f), half = HealthGauge::colourFor(0.5f), low = HealthGauge::colourFor(0.1f);
  EXPECT_GT(full.g, full.r);                  // green
  EXPECT_GT(half.r, 0.6f);                    // amber: red and green both strong
  EXPECT_GT(half.g, 0.6f);
  EXPECT_GT(low.r, 0.8f);                     // red
  EXPECT_LT(low.g, 0.3f);
  EXPECT_EQ(HealthGauge::colourFor(-3.0f), HealthGauge::colourFor(0.0f));  // out of range is clamped
}

TEST(HealthGauge, AFallFlashesAndLeavesATrailThatShrinksToTheHealthAHealLeavesNone) {
  HealthGauge::Follower f;
  EXPECT_FLOAT_EQ(f.step(1.0f, 10.0f).flash, 0.0f);  // the first look at full health is no fall
  HealthGauge::Look hit = f.step(0.6f, 10.1f);
  EXPECT_FLOAT_EQ(hit.flash, 1.0f);
  EXPECT_FLOAT_EQ(hit.trail, 1.0f);  // the lost part still shows
  HealthGauge::Look held = f.step(0.6f, 10.3f);
  EXPECT_GT(held.flash, 0.0f);
  EXPECT_FLOAT_EQ(held.trail, 1.0f);  // held a moment before it shrinks
  float t = 10.3f;
  HealthGauge::Look later;
  for (int i = 0; i < 60; ++i) later = f.step(0.6f, t += 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(later.flash, 0.0f);
  EXPECT_FLOAT_EQ(later.trail, 0.6f);
  HealthGauge::Look healed = f.step(0.9f, t + 0.1f);
  EXPECT_FLOAT_EQ(healed.flash, 0.0f);
  EXPECT_FLOAT_EQ(healed.trail, 0.9f);
}

}  // namespace
}  // namespace pd::test
