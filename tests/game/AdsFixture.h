#pragma once
// A bare engine with the shipped ad settings (plus overrides), fresh adapters and shared ad state, and an
// "AdsController" object that also counts the reward messages reaching it.
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pd::test {

/// Counts the reward messages that reach its object, as the rewarded-video controller would take them.
class RewardCounter : public Component {
  PD_COMPONENT(RewardCounter)
 public:
  int rewards = 0;
  void HandleShowResult() { ++rewards; }
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest();
  ~AdsTest() override;
  /// The shipped settings with `key=value` overrides.
  void useSettings(const std::vector<std::string>& sets);
  /// Overrides that leave the named units ("audience.interstitial", "vireo.rewardedVideo") without fill.
  static std::vector<std::string> noFill(const std::vector<std::string>& units);
  /// Every unit of every network but the named ones without fill.
  static std::vector<std::string> onlyFill(const std::vector<std::string>& units);
  /// Creates an object carrying AdsController and RewardCounter and runs its start.
  SceneObject& addController(const std::string& name = "AdsController");
  /// Rewards counted on the object named "AdsController".
  int rewards();
  /// Debug lines captured since the last call that contain `needle`.
  std::vector<std::string> logged(const std::string& needle);
  void real(double seconds) { engine.advanceRealTime(seconds); }

  Engine engine;
};

}  // namespace pd::test
