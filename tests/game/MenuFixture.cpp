/*
 * Builds a small main menu as JSON and loads it through the real scene loader, so that tests drive
 * the menu, store and video components against known content. Small helpers make the panels and
 * the store, and menuScene joins them with the catalogue, sound and advertising objects.
 * Components refer to objects by path strings, so renaming or moving an object means changing each
 * path that names it. startMenu must run before the accessors, which search the loaded world
 * afresh at each call.
 */
#include "MenuFixture.h"

#include "engine/ui/PanelGroup.h"
#include "game/frontend/UIManager.h"
#include "game/store/StoreUIManager.h"
#include "game/store/VireoRewardedVideoCalling.h"

#include <nlohmann/json.hpp>

namespace pd::test {

using nlohmann::json;
using namespace scene_json;

namespace {

// Takes its object by value, so the tag goes on a copy and the result must be used.
json tagged(json o, const std::string& tag) {
  o["tag"] = tag;
  return o;
}
// Groups start transparent and deaf to input, so a panel that a test finds visible was opened by
// the code under test.
json group() { return comp("PanelGroup", {{"alpha", 0}, {"interactable", false}, {"blocksRaycasts", false}}); }
json panel(const std::string& name, json children = json::array()) { return obj(name, {group()}, children); }

// Tests rely on this count: they expect five level buttons and treat level 7 as past the
// catalogue.
constexpr int kLevels = 5;
// Each name serves twice, as the object under /Panels and as its entry in the controller's Menues,
// so the two cannot drift apart.
const char* const kPanels[] = {"MainMenu", "ExitMenu", "Settings", "Missions", "LevelSelection",
                               "Mission1LevelSelection", "Mission2LevelSelection", "Mission3LevelSelection", "Store"};

// The store's cards: id, price, the card object; slots follow the buy-button order.
struct Card {
  const char* id;
  const char* name;
  int price;
  // Index into both BuyBtns and RewardedBtns, or -1 for a card that appears in neither.
  int slot;
  const char* tag;
};
// Tag numbers do not follow the slots: the shotgun has slot 3 but tag gun1.
const Card kCards[] = {{"mp5", "MP5", 0, 0, "gun2"},          {"ak47", "AK47", 300, 1, "gun3"},
                       {"m4rifle", "M4", 400, 2, "gun4"},     {"shotgun", "Shotgun", 200, 3, "gun1"},
                       {"sniperrifle", "Sniper", 500, 4, "gun5"}, {"grenades", "Grenades", 150, -1, "gun6"},
                       {"unlock_guns", "UnlockAll", 900, -1, "gun7"}};

json storePanel(const MenuSetup& setup) {
  const std::string s = "/Panels/Store";
  json cards = json::array(), records = json::array();
  // One null for each slot from 0 to 4, with video starting as a copy. The loop fills them by
  // index, so a new slot needs a longer array.
  json buy = json::array({nullptr, nullptr, nullptr, nullptr, nullptr}), video = buy;
  // Adds only the store's record, whose paths expect an object called name under GunStore; the
  // caller must push that object itself.
  auto addCard = [&](const std::string& id, const std::string& name, int price) {
    const std::string p = s + "/GunStore/" + name;
    records.push_back({{"name", name}, {"details", "About " + name}, {"LocalValue", price}, {"ProductID", id},
                       {"nameTxt", p + "/Name"}, {"detaiksTxt", p + "/Details"}, {"localPriceTxt", p + "/Price"},
                       {"buyLocalBtn", p + "/Buy"}});
  };
  for (const Card& c : kCards) {
    const std::string p = s + "/GunStore/" + c.name;
    // The objects a grant hides carry the tags; here they are badges beside the buttons.
    cards.push_back(obj(c.name, {}, {text("Name"), text("Details"), text("Price"),
                                     obj("Buy", {comp("Image"), comp("Button")}), obj("Video", {comp("Button")}),
                                     tagged(obj("Badge"), c.tag)}));
    addCard(c.id, c.name, c.price);
    // For the AK47, slot 1, buy[1] becomes /Panels/Store/GunStore/AK47/Buy.
    if (c.slot >= 0) {
      buy[size_t(c.slot)] = p + "/Buy";
      video[size_t(c.slot)] = p + "/Video";
    }
  }
  // This card comes last and has no slot, tag or video button, so the known cards keep their
  // positions.
  if (setup.unknownCard) {
    cards.push_back(obj("Laser", {}, {text("Name"), text("Details"), text("Price"), obj("Buy", {comp("Button")})}));
    addCard("laser", "Laser", 50);
  }
  json components = json::array({group()});
  // Without the controller the panel and its children still exist, so the menu can open Store
  // while finding no StoreUIManager on it.
  if (setup.withStore)
    components.push_back(comp("StoreUIManager", {{"Submenues", {s + "/GunStore", s + "/ItemStore"}},
                                                 {"TotalPlayerCashTxt", s + "/Cash"},
                                                 {"totalPurchaseables", records},
                                                 {"BuyBtns", buy},
                                                 {"RewardedBtns", video},
                                                 {"ImageCOin", s + "/Notice"},
                                                 {"LetsGoBtn", s + "/LetsGo"}}));
  return obj("Store", components,
             {text("Cash"), obj("GunStore", {group()}, cards), obj("ItemStore", {group()}),
              inactive(obj("Notice")), inactive(obj("LetsGo", {comp("Button")}))});
}

}  // namespace

json menuScene(const MenuSetup& setup) {
  json levels = json::array();
  // Rewards rise by 100 a level, so a text of 200 can only belong to level index 1.
  for (int i = 0; i < kLevels; ++i)
    levels.push_back({{"objective", "Clear sector " + std::to_string(i)}, {"reward", 100 * (i + 1)}, {"target", 2}});
  json buttons = json::array(), locks = json::array();
  for (int i = 0; i < kLevels; ++i) {
    json kids = json::array();
    // Level 0 has no lock, so the lock list runs one behind the buttons: locks[0] belongs to L1,
    // and five buttons give four locks.
    if (i > 0) {
      kids.push_back(obj("Lock"));
      locks.push_back("/Panels/LevelSelection/Grid/L" + std::to_string(i) + "/Lock");
    }
    buttons.push_back(obj("L" + std::to_string(i), {comp("Image"), comp("Button")}, kids));
  }
  buttons.push_back(text("Hint"));  // the grid's last child is not a level button

  json panels = json::array();
  for (const char* name : kPanels) {
    const std::string n = name;
    // The named cases add the children that the controller's paths below point to; other panels
    // need only their group.
    if (n == "Store") panels.push_back(storePanel(setup));
    else if (n == "Missions") panels.push_back(panel(n, {text("Title"), text("Description")}));
    else if (n == "LevelSelection")
      panels.push_back(panel(n, {obj("Grid", {}, buttons), text("Description"), text("LevelTxt"), text("RewardTxt"),
                                 inactive(obj("GameStart"))}));
    else if (n == "Settings") panels.push_back(panel(n, {obj("Window")}));
    else if (n == "ExitMenu") panels.push_back(panel(n, {obj("Window")}));
    else panels.push_back(panel(n));
  }
  json menues = json::array();
  for (const char* name : kPanels) menues.push_back(std::string("/Panels/") + name);
  const std::string lv = "/Panels/LevelSelection";
  json controller = {{"Menues", menues},
                     {"StorePanel", "/Panels/Store"},
                     {"settingsPanel", "/Panels/Settings/Window"},
                     {"exitPanel", "/Panels/ExitMenu/Window"},
                     {"loadingPanel2", "/Cover"},
                     {"MissionTitleTxt", "/Panels/Missions/Title"},
                     {"MissionDescriptionTxt", "/Panels/Missions/Description"},
                     {"LevelParent", lv + "/Grid"},
                     {"lockButtons", locks},
                     {"DescriptionTxt", lv + "/Description"},
                     {"LevelTxt", lv + "/LevelTxt"},
                     {"RewardTxt", lv + "/RewardTxt"},
                     {"GameStartPanel", lv + "/GameStart"}};
  json rewardButtons = json::array();
  // Same order as the slots in kCards, so index 3 means the shotgun in all three button lists.
  for (const char* n : {"MP5", "AK47", "M4", "Shotgun", "Sniper"})
    rewardButtons.push_back(std::string("/Panels/Store/GunStore/") + n + "/Video");
  json videosFields = {{"mUimanager", "/Menu"}, {"rewardBtn", rewardButtons}};
  // The key is left out altogether when there is no store component to refer to.
  if (setup.withStore) videosFields["mStoreUIManager"] = "/Panels/Store";

  json objects = json::array();
  // The extra braces make Missions an array holding one mission; without them the pairs would form
  // a single object.
  objects.push_back(obj("Catalogue", {comp("GameData", {{"Missions", {{{"name", "Desert Storm"},
                                                                      {"description", "Take the city back"},
                                                                      {"Levels", levels}}}}})}));
  // Tests match messages that begin with this object's name, such as AdsController.LoadAd.
  objects.push_back(obj("AdsController", {comp("AdsProbe"), comp("VireoRewardedVideoCalling", videosFields)}));
  objects.push_back(obj("Sound", {comp("SoundController", {{"menuMusic", "music_menu"},
                                                           {"btnClickSound", "click"},
                                                           {"playButtonClick", "play_click"},
                                                           {"audioLoop", "/Sound/Loop"},
                                                           {"audioPlayOneShoot", "/Sound/OneShot"}})},
                        {obj("Loop", {comp("AudioSource", {{"loop", true}})}), obj("OneShot", {comp("AudioSource")})}));
  objects.push_back(obj("Menu", {comp("UIManager", controller)}));
  objects.push_back(obj("Panels", {}, panels));
  // Starts inactive and outside Panels, so a test that finds it active knows the menu raised it.
  objects.push_back(inactive(obj("Cover")));
  return {{"name", "Menu"}, {"objects", objects}};
}

void MenuTest::startMenu(MenuSetup setup) {
  // Persistent roots from an earlier startMenu in the same test would otherwise stand beside the
  // new ones. The loop walks a copy of the root list because destroying a root may change the list
  // itself.
  for (SceneObject* root : std::vector<SceneObject*>(engine.world().roots()))
    if (root->persistent()) engine.world().destroy(root);
  frames(1);
  // Loaded as index 1, so an active index of 1 means the test is still on the menu.
  auto errors = engine.scenes().loadText(menuScene(setup).dump(), "Menu", 1);
  for (auto& e : errors) ADD_FAILURE() << e.describe();
  frames(1);
}

UIManager& MenuTest::menu() { return *engine.world().findComponent<UIManager>(); }
// Not to be called after startMenu with withStore false, as there is then no component to
// dereference.
StoreUIManager& MenuTest::store() { return *engine.world().findComponent<StoreUIManager>(); }
VireoRewardedVideoCalling& MenuTest::videos() { return *engine.world().findComponent<VireoRewardedVideoCalling>(); }

float MenuTest::opacity(const std::string& path) {
  auto* g = at(path) ? at(path)->getComponent<PanelGroup>() : nullptr;
  EXPECT_NE(g, nullptr) << path;
  // EXPECT does not stop the test, so a missing group yields -1, a value outside the opacity
  // range, instead of a null dereference.
  return g ? g->alpha : -1;
}

bool MenuTest::takesInput(const std::string& path) {
  auto* g = at(path) ? at(path)->getComponent<PanelGroup>() : nullptr;
  EXPECT_NE(g, nullptr) << path;
  // Both flags must be set; a missing group records a failure and reads as taking no input.
  return g && g->interactable && g->blocksRaycasts;
}

int MenuTest::activeScene() { return engine.scenes().activeIndex(); }

}  // namespace pd::test
