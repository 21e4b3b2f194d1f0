/*
 * Turns the settings into typed ad configuration. Nothing is kept here: each call asks Settings
 * again, and the network orders are built as new lists that the caller owns. Missing orders fall
 * back to the lists given in this code.
 */
#include "game/monetization/AdsConfig.h"

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace pd {

namespace {

// The fallback applies when the setting is not an array. An empty array is respected and gives no
// networks at all, and so does one in which no name is known. Entries keep their order, and
// duplicates stay.
std::deque<NetworkType> order(const char* key, std::initializer_list<NetworkType> shipped) {
  std::deque<NetworkType> out;
  const auto list = Settings::instance().getJson(std::string("ads.") + key);
  if (!list.is_array()) return std::deque<NetworkType>(shipped);
  for (const auto& entry : list) {
    auto type = entry.is_string() ? networkTypeFromName(entry.get<std::string>()) : std::nullopt;
    if (type) out.push_back(*type);
    else log::warn("ads.{}: \"{}\" is no ad network; skipped", key, entry.dump());
  }
  return out;
}

std::string id(const char* key) { return Settings::instance().getString(std::string("ads.ids.") + key); }

}  // namespace

std::deque<NetworkType> AdsConfig::NetWorks() {
  using enum NetworkType;
  return order("interstitialOrder", {Facebook, VireoAd, ChartBoost, AppLovin, Ironsorce, CustomeAds});
}

std::deque<NetworkType> AdsConfig::RewardsNetWorks() {
  using enum NetworkType;
  return order("rewardedOrder", {VireoAd, Facebook, ChartBoost});
}

std::string AdsConfig::FacebookAdID_Banner() { return id("FacebookAdID_Banner"); }
std::string AdsConfig::FacebookAdID() { return id("FacebookAdID"); }
std::string AdsConfig::FacebookAdID_Rewards() { return id("FacebookAdID_Rewards"); }
std::string AdsConfig::VireoAdAdID() { return id("VireoAdAdID"); }
std::string AdsConfig::IronSource() { return id("IronSource"); }
// The privacy page is one setting shared with the analytics logger's page actions.
std::string AdsConfig::privacyLink() { return Settings::instance().getString("pages.privacy"); }

float AdsConfig::minInterstitialInterval() {
  // A negative setting counts as 0, which means no pacing.
  return std::max(0.0f, Settings::instance().getFloat("ads.minInterstitialInterval", 0.0f));
}

}  // namespace pd
