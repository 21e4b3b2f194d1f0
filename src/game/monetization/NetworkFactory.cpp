/*
 * Picks the adapter class for a network and stores the instances in one map keyed by class.
 * Interstitial and rewarded adapters of the same network are separate classes, so each has its own
 * slot.
 */
#include "game/monetization/NetworkFactory.h"

#include "game/monetization/N_AppLovin.h"
#include "game/monetization/N_ChartBoost.h"
#include "game/monetization/N_CustomAds.h"
#include "game/monetization/N_FacebookAds.h"
#include "game/monetization/N_IronSorce.h"
#include "game/monetization/N_VireoAds.h"
#include "game/monetization/R_ChartBoost.h"
#include "game/monetization/R_FacebookAds.h"
#include "game/monetization/R_VireoAds.h"

#include <unordered_map>

namespace pd {

namespace {
std::unordered_map<std::type_index, std::unique_ptr<IAds>>& adapters() {
  static std::unordered_map<std::type_index, std::unique_ptr<IAds>> made;
  return made;
}
}  // namespace

// Looking up an unknown class inserts an empty slot, which adapter() fills and existing() returns
// as null.
std::unique_ptr<IAds>& NetworkFactory::slotOf(std::type_index type) { return adapters()[type]; }

IAds& NetworkFactory::Network(NetworkType type, SceneObject& host) {
  switch (type) {
    case NetworkType::ChartBoost: return N_ChartBoost::Instance();
    case NetworkType::VireoAd: return N_VireoAds::Instance();
    // Only the Audience Network adapters take the host, which becomes the one their ad objects are
    // tied to.
    case NetworkType::Facebook: return N_FacebookAds::Instance(host);
    case NetworkType::AppLovin: return N_AppLovin::Instance();
    case NetworkType::Ironsorce: return N_IronSorce::Instance();
    default: return N_CustomAds::Instance();
  }
}

IAds& NetworkFactory::Network_Rewards(NetworkType type, SceneObject& host) {
  switch (type) {
    case NetworkType::Facebook: return R_FacebookAds::Instance(host);
    case NetworkType::ChartBoost: return R_ChartBoost::Instance();
    // For example, AppLovin in the rewarded order ends up here.
    default: return R_VireoAds::Instance();
  }
}

// Destroys the adapters, so references obtained earlier must not be used afterwards.
void NetworkFactory::releaseAll() { adapters().clear(); }

}  // namespace pd
