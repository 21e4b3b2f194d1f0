// The shipped combat templates load into a level and copies are wired to their own parts.
#include "CombatFixture.h"

#include "game/combat/Damage.h"
#include "game/combat/WeaponPickup.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace pd::test {
namespace {

using CombatContentTest = CombatTest;

// Builds a scene around the templates file from the source tree, with the objects made by "copy",
// so the references checked are those the file itself sets up.
TEST_F(CombatContentTest, TemplatesLoadAndEachCopiedTerroristUsesItsOwnPartsAndFights) {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/templates/combat.json");
  json templates = json::parse(in);
  json objects = json::array();
  // Centred at -0.5 and 1 high, the floor has its top at y = 0, where the characters are placed.
  objects.push_back({{"name", "Floor"}, {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "Collider"}, {"fields", {{"size", {80, 1, 80}}}}}}}});
  objects.push_back({{"name", "Level"}, {"components", {{{"type", "NavMeshSurface"}, {"fields", {{"layerMask", 1}}}}}}});
  // The name must stay "FPS Player", because the fixture's player() finds the target by that path.
  objects.push_back({{"name", "FPS Player"}, {"tag", "Player"}, {"layer", 8}, {"position", {0, 0, -12}},
                     {"components", {{{"type", "Collider"}, {"fields", {{"shape", "Capsule"}, {"center", {0, 1, 0}}}}},
                                     {{"type", "TargetKit"}}}}});
  // The second sits inside a level layout, as the level scene places them.
  json layout = {{"name", "Layout"}, {"children", json::array()}};
  // Copy 0 becomes /T0 at x = 0, the path terrorist(0) looks up; copy 1 becomes /Layout/T1 at x =
  // 6.
  for (int i = 0; i < 2; ++i)
    (i == 0 ? objects : layout["children"])
        .push_back({{"copy", "Terrorist"},
                    {"name", "T" + std::to_string(i)},
                    {"position", {static_cast<float>(i) * 6.0f, 0, 0}},
                    {"override", {{"TerroristAI", {{"canAlertOther", true}, {"_AlertBehave", "FOLLOWER"}}}}}});
  objects.push_back(layout);
  // The barrel and the horse have no checks of their own; an error in their templates shows up as
  // a load error.
  for (const char* p : {"PickupMP5", "ExplosiveBarrel", "Horse"}) objects.push_back({{"copy", p}, {"position", {-10, 0, 5}}});
  // The pickup needs the player's weapon list to name its weapon.
  objects.push_back({{"name", "List"}, {"components", {{{"type", "PlayerWeapons"}, {"fields", {{"weaponOrder", {"./Gun"}}}}}}},
                     {"children", {{{"name", "Gun"}, {"components", {{{"type", "Weapon"}, {"fields", {{"weaponNumber", 4}}}}}}}}}});
  json scene = {{"name", "Content"}, {"templates", templates["templates"]}, {"objects", objects}};
  for (auto& e : engine.scenes().loadText(scene.dump(), "content.scene.json")) ADD_FAILURE() << e.describe();
  frames(1);

  // The second copy is the telling one: a reference left on the template or on the first copy
  // would not match the parts found under this root.
  SceneObject& root = *at("/Layout/T1");
  TerroristAI& t1 = *root.getComponent<TerroristAI>();
  EXPECT_EQ(t1.model.get(), root.find("Model"));
  EXPECT_EQ(t1.muzzle.get(), root.find("Model/Muzzle"));
  EXPECT_EQ(&t1.agent->object(), &root);
  SceneObject& head = *root.find("Head");
  EXPECT_EQ(head.tag(), "Head");
  EXPECT_EQ(head.layer(), 13);
  EXPECT_EQ(head.getComponent<Damage>()->_parent.get(), &t1);
  EXPECT_EQ(root.find("Body")->getComponent<Damage>()->_parent.get(), &t1);
  EXPECT_TRUE(t1.isAlerted);
  EXPECT_EQ(at("/PickupMP5")->getComponent<WeaponPickup>()->weaponObj.get(), at("/List/Gun"));
  // The terrorists start 12 and about 13.4 units from the player, so they need time to come near
  // before the health can drop.
  advance(4);
  EXPECT_LT(player().health, 100) << "alerted followers close in and hit the player";
  head.getComponent<Damage>()->Hit(1);
  EXPECT_TRUE(t1.isDead);
  // The head hit must reach only the terrorist its zone belongs to, so the other copy has to
  // survive it.
  EXPECT_FALSE(terrorist(0).isDead);
}

}  // namespace
}  // namespace pd::test
