/*
 * Points the crosshair at a usable item two metres ahead and checks the prompts and pick-up
 * messages that follow. Each test turns the view or changes the item, then runs a few frames so
 * that the crosshair can notice. The prompt recorder keeps its calls for the whole test, so every
 * later expectation includes the earlier ones.
 */
#include "KitFixture.h"

#include "kits/character/RangePickup.h"

namespace pd::test {
namespace {

class CrosshairTest : public KitTest {
 protected:
  void SetUp() override {
    floor();
    makePlayer();
    prompt = &player->object().addComponent<PromptRecorder>();
    frames(2);
    // A pickup two metres ahead: the tagged root holds the name, its child the collider.
    item = &world().create("Pickup");
    item->setTag("Usable");
    item->setPosition(eye().position() + glm::vec3(0, 0, 2));
    auto& info = item->addComponent<RangePickup>();
    info.NameOfItem = "AK-47";
    // The collider is on the child, so the message must climb to the root to be counted here.
    counter = &item->addComponent<PickupCounter>();
    sphere("Body", item->position(), 0.3f, 0, item);
  }
  PromptRecorder* prompt;
  SceneObject* item;
  PickupCounter* counter;
};

using Calls = std::vector<std::pair<bool, std::string>>;

TEST_F(CrosshairTest, ThePromptFollowsTheCrosshairOnAndOffAUsableItemOnceEachWay) {
  // Staying on the same item for more frames adds no second call.
  frames(5);
  EXPECT_EQ(prompt->calls, (Calls{{true, "AK-47"}}));
  EXPECT_EQ(crosshair->target(), item);

  look->setAngles(90, 0);
  frames(5);
  EXPECT_EQ(prompt->calls, (Calls{{true, "AK-47"}, {false, ""}}));

  // Untagged things never count.
  item->setTag("Untagged");
  look->setAngles(0, 0);
  frames(3);
  EXPECT_EQ(prompt->calls.size(), 2u);
  item->setTag("Usable");
  frames(3);
  ASSERT_EQ(prompt->calls.size(), 3u);

  // Taken away while under the crosshair: one leave.
  world().destroy(item);
  frames(5);
  EXPECT_EQ(prompt->calls, (Calls{{true, "AK-47"}, {false, ""}, {true, "AK-47"}, {false, ""}}));
}

TEST_F(CrosshairTest, UsingSendsPickUpItemUpwardOncePerPressAndOnlyWithinReach) {
  frames(2);
  input->record.usePress = input->record.useHold = true;
  frames(5);  // held: still one use
  EXPECT_EQ(counter->taken, 1);
  input->record.usePress = input->record.useHold = false;
  frames(1);

  // The sphere's near face is then 0.7 beyond reach.
  item->setPosition(eye().position() + glm::vec3(0, 0, crosshair->reach + 1));
  frames(2);
  input->record.usePress = true;
  frames(2);
  EXPECT_EQ(counter->taken, 1);
  EXPECT_EQ(prompt->calls.back(), (std::pair<bool, std::string>{false, ""}));
}

}  // namespace
}  // namespace pd::test
