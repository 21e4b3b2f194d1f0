/*
 * Drives AnimatorMachine through controllers parsed from JSON text: the tests set parameters, step
 * update() and read back the state name, normalised time, fade and blend weights. Each test builds
 * its own machine, so no state carries over between them. Many of the expected numbers rest on one
 * rule: the update that takes a transition enters the new state at time 0, and only later updates
 * advance it. The last test feeds bad text to AnimatorController::parse() and checks the messages
 * instead.
 */
#include "engine/anim/AnimatorMachine.h"

#include <gtest/gtest.h>

namespace pd {
namespace {

// A terrorist-like controller: a locomotion blend on a speed value, three hit reactions reached by
// triggers from anywhere that return when played through, and a death.
const char* kSoldier = R"({
  "parameters": [
    {"name": "State_ID", "type": "float"},
    {"name": "Hitted_1", "type": "trigger"}, {"name": "Hitted_2", "type": "trigger"},
    {"name": "Crouch", "type": "bool"}
  ],
  "default": "Locomotion",
  "states": [
    {"name": "Locomotion", "length": 1.0, "loop": true,
     "blend": {"parameter": "State_ID", "motions": [
       {"name": "Run", "threshold": 2}, {"name": "Idle", "threshold": 0}, {"name": "Walk", "threshold": 1}]}},
    {"name": "Hitted_1", "length": 0.5},
    {"name": "Hitted_2", "length": 0.5},
    {"name": "Crouching", "length": 0.8, "loop": true},
    {"name": "Dead", "length": 1.2}
  ],
  "transitions": [
    {"from": "Locomotion", "to": "Crouching", "conditions": [{"parameter": "Crouch"}], "duration": 0.2},
    {"from": "Crouching", "to": "Locomotion", "conditions": [{"parameter": "Crouch", "test": "false"}]},
    {"from": "*", "to": "Hitted_1", "conditions": [{"parameter": "Hitted_1"}]},
    {"from": "*", "to": "Hitted_2", "conditions": [{"parameter": "Hitted_2"}]},
    {"from": "Hitted_1", "to": "Locomotion", "exitTime": 1},
    {"from": "Hitted_2", "to": "Locomotion", "exitTime": 1}
  ]
})";

AnimatorMachine machine(const char* text) {
  // The failure message is built only when the check fails, so front() is not called on an empty
  // list.
  auto parsed = AnimatorController::parse(text, "test.json");
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  return AnimatorMachine(parsed.controller);
}

constexpr float kFrame = 1.0f / 60.0f;

TEST(AnimatorMachine, StartsInDefaultStateWithDefaults) {
  AnimatorMachine m = machine(kSoldier);
  EXPECT_EQ(m.stateName(), "Locomotion");
  EXPECT_FLOAT_EQ(m.normalizedTime(), 0.0f);
  EXPECT_FALSE(m.getBool("Crouch"));
}

TEST(AnimatorMachine, TriggerFiresOnceAndIsConsumed) {
  AnimatorMachine m = machine(kSoldier);
  ASSERT_TRUE(m.setTrigger("Hitted_1"));
  EXPECT_TRUE(m.getBool("Hitted_1"));
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Hitted_1");
  EXPECT_FALSE(m.getBool("Hitted_1")) << "the transition uses the trigger up";

  // With nothing set the hit plays through: no restart on later frames.
  for (int i = 0; i < 10; ++i) m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Hitted_1");
  // The update that entered the state left its clock at 0, so only the ten later ones count: 10/60
  // s of a 0.5 s state is about 0.333.
  EXPECT_NEAR(m.normalizedTime(), 10 * kFrame / 0.5f, 1e-4f);

  // A second hit of the same kind restarts the reaction.
  m.setTrigger("Hitted_1");
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Hitted_1");
  // The "*" source includes Hitted_1 itself, so the state can be entered again from within.
  EXPECT_FLOAT_EQ(m.normalizedTime(), 0.0f);
}

TEST(AnimatorMachine, TriggerWaitsUntilATransitionCanUseIt) {
  const char* jumpOnlyFromIdle = R"({
    "parameters": [{"name": "Jump", "type": "trigger"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "Air"}, {"name": "Stunned"}],
    "transitions": [{"from": "Idle", "to": "Air", "conditions": [{"parameter": "Jump"}]}]
  })";
  AnimatorMachine m = machine(jumpOnlyFromIdle);
  // Only Idle has a transition on Jump, so in Stunned nothing can use the trigger and it must stay
  // set through all five updates.
  m.play("Stunned");
  m.setTrigger("Jump");
  for (int i = 0; i < 5; ++i) m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Stunned");
  EXPECT_TRUE(m.getBool("Jump"));

  m.play("Idle");
  // The trigger set during Stunned is still pending, so the first update in Idle uses it.
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Air");
  EXPECT_FALSE(m.getBool("Jump"));

  // A reset trigger never fires.
  m.play("Idle");
  m.setTrigger("Jump");
  m.resetTrigger("Jump");
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Idle");
}

TEST(AnimatorMachine, HitStatePassesNinetyPercentBeforeItsExit) {
  // The hit pause of the enemies waits for "in the hit state and past 0.9": that window must exist
  // for a few frames before the exit at 1 takes the machine back to locomotion.
  AnimatorMachine m = machine(kSoldier);
  m.setTrigger("Hitted_2");
  m.update(kFrame);
  int framesPast = 0, frames = 0;
  // The cap of 100 frames ends the loop even if the state is never left.
  while (m.stateName() == "Hitted_2" && frames < 100) {
    if (m.normalizedTime() > 0.9f) ++framesPast;
    m.update(kFrame);
    ++frames;
  }
  EXPECT_EQ(m.stateName(), "Locomotion");
  // The state lasts 30 frames, so 0.9 falls on frame 27 and frames 28 and 29 lie past it. Float
  // rounding at 0.9 and at the exit can add one frame each, hence 2 to 4.
  EXPECT_GE(framesPast, 2);
  EXPECT_LE(framesPast, 4);
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, 0.5f, 2 * kFrame);
}

TEST(AnimatorMachine, NormalisedTimeCountsPassesOfALoop) {
  AnimatorMachine m = machine(kSoldier);
  for (int i = 0; i < 15; ++i) m.update(0.1f);
  // Fifteen steps of 0.1 s through a 1 s loop make one and a half passes: normalizedTime() keeps
  // the whole pass, poseTime() drops it.
  EXPECT_NEAR(m.normalizedTime(), 1.5f, 1e-4f);
  EXPECT_NEAR(m.poseTime(), 0.5f, 1e-4f);
}

TEST(AnimatorMachine, BoolConditionsAndCrossFade) {
  AnimatorMachine m = machine(kSoldier);
  m.setBool("Crouch", true);
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Crouching");
  EXPECT_EQ(m.fadingFrom(), "Locomotion");
  // Like a state's clock, the fade doesn't advance in the update that starts it.
  EXPECT_FLOAT_EQ(m.fadeProgress(), 0.0f);
  // Twelve frames of 1/60 s just make up the 0.2 s duration, so the fade has to end on reaching
  // it, not a frame later.
  for (int i = 0; i < 12; ++i) m.update(kFrame);
  EXPECT_EQ(m.fadingFrom(), "") << "0.2 s fade is over";

  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Crouching") << "a bool holds its state, unlike a trigger";
  m.setBool("Crouch", false);
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Locomotion");
}

TEST(AnimatorMachine, BlendWeightsFollowTheFloat) {
  AnimatorMachine m = machine(kSoldier);
  struct Case {
    float value;
    float idle, walk, run;
  };
  // The thresholds are 0, 1 and 2. A value of 0.25 is a quarter of the way from Idle to Walk,
  // giving 0.75 and 0.25, and 1.5 splits evenly between Walk and Run. The values -1 and 9 lie
  // outside the range and give the end motion full weight.
  for (const Case& c : {Case{-1, 1, 0, 0}, Case{0, 1, 0, 0}, Case{0.25f, 0.75f, 0.25f, 0}, Case{1.5f, 0, 0.5f, 0.5f},
                        Case{9, 0, 0, 1}}) {
    m.setFloat("State_ID", c.value);
    auto w = m.blendWeights();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].first, "Idle");  // sorted by threshold whatever the authored order
    EXPECT_EQ(w[2].first, "Run");
    EXPECT_NEAR(w[0].second, c.idle, 1e-5f) << c.value;
    EXPECT_NEAR(w[1].second, c.walk, 1e-5f) << c.value;
    EXPECT_NEAR(w[2].second, c.run, 1e-5f) << c.value;
  }
}

TEST(AnimatorMachine, FloatConditionsAndLoopExitTimes) {
  const char* patrol = R"({
    "parameters": [{"name": "speed", "type": "float", "default": 0.5}],
    "states": [{"name": "Walk", "length": 1, "loop": true}, {"name": "Run", "loop": true}, {"name": "Look", "length": 2}],
    "transitions": [
      {"from": "Walk", "to": "Run", "conditions": [{"parameter": "speed", "test": "greater", "value": 2}]},
      {"from": "Run", "to": "Walk", "conditions": [{"parameter": "speed", "test": "less", "value": 1}], "exitTime": 0.5}
    ]
  })";
  AnimatorMachine m = machine(patrol);
  EXPECT_FLOAT_EQ(m.getFloat("speed"), 0.5f);
  m.setFloat("speed", 2.0f);
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Walk") << "greater is strict";
  m.setFloat("speed", 3.0f);
  m.update(kFrame);
  EXPECT_EQ(m.stateName(), "Run");

  // Slowing down mid-pass waits for the half-way point of the loop; a long frame that jumps over it
  // (0.4 -> 1.3 passes) still counts.
  m.update(0.2f);
  m.setFloat("speed", 0.0f);
  // Brings Run to 0.4 passes: the speed condition already holds, but the exit time of 0.5 is not
  // reached.
  m.update(0.2f);
  EXPECT_EQ(m.stateName(), "Run");
  // The frame ends 0.3 into the second pass, below 0.5 again, so looking only at where it ends
  // would miss the exit.
  m.update(0.9f);
  EXPECT_EQ(m.stateName(), "Walk");
}

TEST(AnimatorMachine, PlayJumpsStraightIntoAState) {
  AnimatorMachine m = machine(kSoldier);
  m.setBool("Crouch", true);
  // Starts the 0.2 s fade into Crouching, so that play() has one to cut.
  m.update(kFrame);
  ASSERT_FALSE(m.fadingFrom().empty());
  EXPECT_TRUE(m.play("Dead"));
  EXPECT_EQ(m.stateName(), "Dead");
  EXPECT_EQ(m.fadingFrom(), "") << "playing a state cuts any fade";
  EXPECT_FALSE(m.play("Flying"));
  EXPECT_EQ(m.stateName(), "Dead");
  // The second argument is a normalised start time: 0.5 here means 0.25 s into a 0.5 s state.
  EXPECT_TRUE(m.play("Hitted_1", 0.5f));
  EXPECT_FLOAT_EQ(m.normalizedTime(), 0.5f);
}

TEST(AnimatorMachine, UnknownOrMistypedParametersAreRefused) {
  AnimatorMachine m = machine(kSoldier);
  EXPECT_FALSE(m.setBool("Run", true));
  EXPECT_FALSE(m.setBool("State_ID", true)) << "a float is not a bool";
  // Setting is stricter than reading: a bool can't be set as a trigger, though getBool() does read
  // triggers.
  EXPECT_FALSE(m.setTrigger("Crouch"));
  EXPECT_FALSE(m.getBool("Run"));

  // A machine without a controller must still take calls: setters refuse, update() returns and the
  // state name stays empty.
  AnimatorMachine empty;
  EXPECT_FALSE(empty.setBool("Crouch", true));
  empty.update(kFrame);
  EXPECT_EQ(empty.stateName(), "");
}

TEST(AnimatorController, ReportsEveryProblemWithItsPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"states": []})", "/states: needs at least one state"},
      {R"({"states": [{"name": "A", "length": 0}]})", "/states/0/length: must be above 0"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state \"A\" defined twice"},
      {R"({"states": [{"name": "A"}], "default": "B"})", "/default: no state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})",
       "/transitions/0/to: no state \"C\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "would fire every frame"},
      {R"({"parameters": [{"name": "p", "type": "int"}], "states": [{"name": "A"}]})", "/parameters/0/type"},
      {R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "p", "test": "true"}]}]})",
       "does not apply to parameter \"p\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "q"}]}]})",
       "no parameter \"q\""},
      {R"({"states": [{"name": "A", "blend": {"parameter": "none", "motions": []}}]})", "no float parameter"},
      {R"({"states": )", "not valid JSON"},
      {R"([1, 2])", "must be a JSON object"},
  };
  for (const Case& c : cases) {
    auto result = AnimatorController::parse(c.text, "bad.json");
    EXPECT_EQ(result.controller, nullptr) << c.text;
    bool found = false;
    // The wanted text may be a fragment of any message, so a case still passes when parse()
    // reports further problems too.
    for (const auto& e : result.errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.text << "\nwanted: " << c.error
                       << "\ngot: " << (result.errors.empty() ? "" : result.errors[0]);
    // Searching backwards from position 0 can match only at the start, so this checks that each
    // message opens with the file name given to parse().
    for (const auto& e : result.errors) EXPECT_EQ(e.rfind("bad.json", 0), 0u) << e;
  }
}

}  // namespace
}  // namespace pd
