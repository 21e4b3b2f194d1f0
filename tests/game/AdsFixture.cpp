/*
 * Puts the process-wide ad state into a known condition around a test and supplies the helpers the
 * ad tests share. Settings come from the shipped content file with overrides on top, which noFill
 * and onlyFill write as text. Construction loads the settings, then drops adapters, shared lists
 * and captured log lines, so nothing an earlier test built carries over; destruction clears them
 * again.
 */
#include "AdsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/settings/Settings.h"
#include "game/monetization/AdsController.h"
#include "game/monetization/BannerController.h"
#include "game/monetization/NetworkFactory.h"

#include <fstream>
#include <sstream>

namespace pd::test {

PD_REGISTER(RewardCounter) { r.field("rewards", &RewardCounter::rewards).op("HandleShowResult", &RewardCounter::HandleShowResult); }

namespace {
// onlyFill turns off what is listed here and not asked for, so a unit left out would keep its
// shipped fill.
const std::vector<std::string> kUnits = {"audience.interstitial", "audience.rewarded",  "audience.banner",
                                         "chartboost.interstitial", "chartboost.rewarded", "vireo.video",
                                         "vireo.rewardedVideo",    "vireo.banner",        "ironsource.interstitial",
                                         "applovin.interstitial"};

void resetShared() {
  NetworkFactory::releaseAll();
  AdsController::clearShared();
  BannerController::showingbanner = false;
  log::clearCaptured();
}
}  // namespace

AdsTest::AdsTest() {
  useSettings({});
  resetShared();
  PrefsStore::instance().DeleteAll();
}

// The body runs before the engine member is destroyed, so adapters are released while the engine
// still exists.
AdsTest::~AdsTest() {
  resetShared();
  PrefsStore::instance().DeleteAll();
  Settings::instance() = Settings();
}

void AdsTest::useSettings(const std::vector<std::string>& sets) {
  std::ifstream in(std::string(PARADROP_SOURCE_DIR) + "/content/settings.json");
  std::stringstream text;
  text << in.rdbuf();
  auto loaded = Settings::parse(text.str(), std::nullopt, sets);
  // Parse errors mark the test failed but do not stop it.
  for (auto& e : loaded.errors) ADD_FAILURE() << e.text();
  Settings::instance() = std::move(loaded.settings);
}

std::vector<std::string> AdsTest::noFill(const std::vector<std::string>& units) {
  std::vector<std::string> out;
  for (auto& u : units) out.push_back("ads.networks." + u + ".fill=0");
  return out;
}

std::vector<std::string> AdsTest::onlyFill(const std::vector<std::string>& units) {
  std::vector<std::string> empty;
  for (auto& u : kUnits)
    if (std::find(units.begin(), units.end(), u) == units.end()) empty.push_back(u);
  return noFill(empty);
}

SceneObject& AdsTest::addController(const std::string& name) {
  SceneObject& o = engine.world().create(name);
  o.addComponent<AdsController>();
  o.addComponent<RewardCounter>();
  engine.frame();
  return o;
}

int AdsTest::rewards() {
  SceneObject* o = engine.world().findByName("AdsController");
  return o && o->getComponent<RewardCounter>() ? o->getComponent<RewardCounter>()->rewards : 0;
}

// Reading takes all captured lines, including those that do not match, so a second search sees
// just what was logged since.
std::vector<std::string> AdsTest::logged(const std::string& needle) {
  std::vector<std::string> out;
  for (auto& line : log::takeLines())
    if (line.find(needle) != std::string::npos) out.push_back(line);
  return out;
}

}  // namespace pd::test
