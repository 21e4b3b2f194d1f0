/*
 * Checks coroutines and delayed calls that belong to a component. Stepper's routines add a word to
 * steps after each wait, so the list shows what has resumed and in which order. The tests start
 * routines, advance game or real time, or step single frames, and compare the list. They also
 * check that hiding or destroying the owner leaves nothing scheduled.
 */
#include "CoreFixture.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace pd::test {
namespace {

/// Notes when each step of its routines finishes.
class Stepper : public Component {
  PD_COMPONENT(Stepper)
 public:
  std::vector<std::string> steps;
  bool flag = false;
  Routine gameWait(double s) {
    co_await seconds(s);
    steps.push_back("game");
  }
  Routine realWait(double s) {
    co_await realSeconds(s);
    steps.push_back("real");
  }
  Routine child() {
    co_await seconds(0.5);
    steps.push_back("child");
  }
  Routine parent() {
    steps.push_back("parent-begin");
    // The parent stays suspended until the child has run through its own waits.
    co_await child();
    steps.push_back("parent-end");
  }
  Routine waitFlag() {
    // The condition reads the component through this, so it must not be evaluated once the
    // component is gone.
    co_await until([this] { return flag; });
    steps.push_back("flag");
  }
  Routine frames() {
    for (int i = 0; i < 3; ++i) {
      co_await nextFrame();
      steps.push_back("f" + std::to_string(i));
    }
  }
  Routine stopsItself() {
    co_await nextFrame();
    steps.push_back("before-stop");
    // This is an ordinary call, so the step runs on to the next co_await; the routine is not
    // resumed from there.
    stopAllRoutines();
    co_await nextFrame();
    steps.push_back("after-stop");
  }
  void Ping() { steps.push_back("ping"); }
};

PD_REGISTER(Stepper) { r.op("Ping", &Stepper::Ping); }

class RoutineTest : public CoreTest {
 protected:
  Stepper& make() { return engine.world().create("S").addComponent<Stepper>(); }
};

TEST_F(RoutineTest, GameWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
  Stepper& s = make();
  s.startRoutine(s.gameWait(1.0));
  s.startRoutine(s.realWait(1.0));
  engine.setTimeScale(0);
  engine.advanceRealTime(1.0);
  // One real second finishes only the real wait, because at scale 0 game time stands still.
  EXPECT_EQ(s.steps, std::vector<std::string>{"real"});
  engine.setTimeScale(1);
  engine.advanceGameTime(0.95);
  EXPECT_EQ(s.steps.size(), 1u);
  // 0.95 + 0.06 = 1.01 seconds, just past the wait.
  engine.advanceGameTime(0.06);
  EXPECT_EQ(s.steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, SlowTimeStretchesGameWaits) {
  Stepper& s = make();
  s.startRoutine(s.gameWait(1.0));
  engine.setTimeScale(0.25);
  engine.advanceRealTime(3.9);
  EXPECT_TRUE(s.steps.empty());
  // At scale 0.25, 3.9 real seconds are 0.975 game seconds; the further 0.2 bring the total to
  // 1.025.
  engine.advanceRealTime(0.2);
  EXPECT_EQ(s.steps, std::vector<std::string>{"game"});
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
  Stepper& s = make();
  s.startRoutine(s.parent());
  // Starting a routine runs it to its first wait at once, before any frame.
  EXPECT_EQ(s.steps, std::vector<std::string>{"parent-begin"});
  engine.advanceGameTime(0.6);
  EXPECT_EQ(s.steps, (std::vector<std::string>{"parent-begin", "child", "parent-end"}));
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, ConditionAndFrameWaits) {
  Stepper& s = make();
  s.startRoutine(s.waitFlag());
  s.startRoutine(s.frames());
  engine.frame();
  engine.frame();
  EXPECT_EQ(s.steps, (std::vector<std::string>{"f0", "f1"}));
  s.flag = true;
  engine.frame();
  // f2 comes before flag, although waitFlag was started first.
  EXPECT_EQ(s.steps, (std::vector<std::string>{"f0", "f1", "f2", "flag"}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndWhenTheObjectIsHidden) {
  Stepper& s = make();
  s.startRoutine(s.gameWait(1.0));
  s.object().setActive(false);
  // Hiding ends the routine at once instead of pausing it, so showing the object again needs a new
  // start.
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
  s.object().setActive(true);
  s.startRoutine(s.gameWait(1.0));
  engine.world().destroy(&s.object());
  engine.frame();
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
  engine.advanceGameTime(2);  // nothing left to resume into freed memory
}

TEST_F(RoutineTest, ARoutineCanStopItselfMidStep) {
  Stepper& s = make();
  s.startRoutine(s.stopsItself());
  engine.advanceGameTime(0.2);
  EXPECT_EQ(s.steps, std::vector<std::string>{"before-stop"});
  // The stopped routine also leaves the scheduler, so nothing remains to resume.
  EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByNameCanBeCancelled) {
  Stepper& s = make();
  s.invoke("Ping", 1.0f);
  s.invoke("Ping", 2.0f);
  EXPECT_TRUE(s.isInvoking("Ping"));
  engine.advanceGameTime(1.05);
  // Only the first call is due at 1.05 seconds; the one at 2 is still pending.
  EXPECT_EQ(s.steps, std::vector<std::string>{"ping"});
  // Cancelling by name removes the pending call, so passing its due time adds no step.
  s.cancelInvoke("Ping");
  EXPECT_FALSE(s.isInvoking("Ping"));
  engine.advanceGameTime(2);
  EXPECT_EQ(s.steps.size(), 1u);
}

TEST_F(RoutineTest, DelayedCallWhoseTargetIsGoneDoesNothing) {
  Stepper& s = make();
  s.invoke("Ping", 0.5f);
  engine.world().destroy(&s.object());
  engine.frame();
  // A new component may now sit in the freed slot; the pending call must not reach it.
  Stepper& other = make();
  engine.advanceGameTime(1);
  EXPECT_TRUE(other.steps.empty());
}

}  // namespace
}  // namespace pd::test
