#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/monetization/AdsAdapter.h"
#include "kits/ads/AudienceNetwork.h"

namespace pd {

/// What the two Audience Network adapters share: the SDK starts when the adapter is made, and the ad
/// objects' callbacks are tied to the host scene object of the latest caller.
template <class Self>
class AudienceAds : public FlaggedAds<Self> {
 public:
  /// The one adapter; `host` becomes its host object. (It hides the host-less Instance() on purpose.)
  static Self& Instance(SceneObject& host) {
    Self& adapter = NetworkFactory::adapter<Self>();
    adapter.setGameOject(host);
    return adapter;
  }
  /// Makes `host` the object its ad objects are tied to.
  void setGameOject(SceneObject& host) { _gameobject = &host; }

  void ini() override { AudienceNetwork::Initialize(); }

  static constexpr bool kStartsWhenMade = true;

  /// The host object of the latest caller.
  Ref<SceneObject> _gameobject;
};

}  // namespace pd
