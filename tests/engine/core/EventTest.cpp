/*
 * Checks that an event authored in scene text calls registered operations on other objects, next
 * to listeners added in code. Clicker carries the event and the fixture's Recorder receives the
 * calls, so its value field shows which bindings ran and with what argument.
 */
#include "CoreFixture.h"
#include "engine/core/Event.h"
#include "engine/core/Registry.h"

namespace pd::test {
namespace {

/// Holds an authored event, as a button would.
class Clicker : public Component {
  PD_COMPONENT(Clicker)
 public:
  Event onClick;
};
PD_REGISTER(Clicker) { r.field("onClick", &Clicker::onClick); }

TEST_F(CoreTest, AuthoredBindingsCallOperationsWithTheirArgumentOrTheEventValue) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Target", "components": [{"type": "Recorder"}]},
    {"name": "Button", "components": [{"type": "Clicker", "fields": {"onClick": [
      {"target": "/Target", "op": "Add", "arg": 5},
      {"target": "/Target", "component": "Recorder", "op": "Add"}]}}]}
  ]})").empty());
  auto* clicker = at("/Button")->getComponent<Clicker>();
  auto* target = at("/Target")->getComponent<Recorder>();
  clicker->onClick.invoke(Arg{2});
  // The first binding adds its own 5, the second has no arg and takes the event's 2: 0 + 5 + 2 =
  // 7.
  EXPECT_EQ(target->value, 7);
  // Listeners added in code can all be removed; authored bindings stay.
  int calls = 0;
  clicker->onClick.addListener([&] { ++calls; });
  clicker->onClick.removeAllListeners();
  clicker->onClick.addListener([&] { ++calls; });
  clicker->onClick.invoke();
  EXPECT_EQ(calls, 1);
  // Invoked without a value, only the authored 5 changes the sum: 7 + 5 = 12.
  EXPECT_EQ(target->value, 12);
  // A binding whose target is gone does nothing.
  engine.world().destroy(&target->object());
  engine.frame();
  clicker->onClick.invoke();
  EXPECT_EQ(calls, 2);
}

TEST_F(CoreTest, BindingsToUnknownOperationsAreSceneErrors) {
  auto errors = load(R"({"objects": [
    {"name": "Button", "components": [{"type": "Clicker", "fields": {"onClick": [
      {"target": "/Button", "component": "Recorder", "op": "Nope"}, {"op": "Add"}]}}]}
  ]})");
  ASSERT_EQ(errors.size(), 2u);
  // Button has no Recorder either, but the first error points at the operation name.
  EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/fields/onClick/0/op");
}

}  // namespace
}  // namespace pd::test
