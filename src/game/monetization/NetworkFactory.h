#pragma once
#include "game/monetization/IAds.h"
#include "game/monetization/NetworkType.h"

namespace pd {

class SceneObject;

/// Maps a network to its adapter; the mediation controller names only networks, never adapter classes.
class NetworkFactory {
 public:
  /// The interstitial adapter of `type` (the placeholder for any network without one).
  static IAds& Network(NetworkType type, SceneObject& host);
  /// The rewarded adapter of `type` (the Vireo one for any network without one).
  static IAds& Network_Rewards(NetworkType type, SceneObject& host);
  /// Drops every adapter, so a new engine run in the same process starts from fresh ones.
  static void releaseAll();
};

}  // namespace pd
