#pragma once
#include "engine/core/Ref.h"
#include "kits/ads/AdUnit.h"

#include <functional>
#include <memory>
#include <string>

namespace pd {

class SceneObject;

/// Banner sizes the network serves.
enum class AudienceAdSize { BannerHeight50, BannerHeight90 };
/// Where a banner view sits.
enum class AudienceAdPosition { Top, Bottom };

/// An Audience Network banner view: loads, then shows as a strip across the screen until disposed.
class AudienceAdView : public std::enable_shared_from_this<AudienceAdView> {
 public:
  /// A view for a banner placement.
  AudienceAdView(std::string placementId, AudienceAdSize size);
  ~AudienceAdView();
  AudienceAdView(const AudienceAdView&) = delete;
  AudienceAdView& operator=(const AudienceAdView&) = delete;

  /// The banner loaded.
  std::function<void()> AdViewDidLoad;
  /// The load failed, with the network's error text.
  std::function<void(const std::string& error)> AdViewDidFailWithError;
  /// The shown banner counted an impression.
  std::function<void()> AdViewWillLogImpression;
  /// The player clicked the banner.
  std::function<void()> AdViewDidClick;

  /// Ties the callbacks to a scene object: once it is gone they are dropped.
  void Register(SceneObject& host);
  /// Starts loading.
  void LoadAd();
  /// Shows the loaded banner; false when it has not loaded.
  bool Show(AudienceAdPosition position);
  /// Takes the banner off the screen and releases it.
  void Dispose();
  /// Whether the strip is on screen.
  bool shown() const { return strip_ != 0; }
  /// Whether the view was released.
  bool disposed() const { return disposed_; }

 private:
  void post(std::function<void(AudienceAdView&)> fn);
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  uint64_t strip_ = 0;
  bool disposed_ = false;
};

}  // namespace pd
