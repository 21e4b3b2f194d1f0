#pragma once
#include "kits/ads/AudienceAdObject.h"

#include <cstdint>

#include <functional>
#include <string>

namespace pd {

/// Banner sizes the network serves.
enum class AudienceAdSize { BannerHeight50, BannerHeight90 };
/// Where a banner view sits.
enum class AudienceAdPosition { Top, Bottom };

/// An Audience Network banner view: loads, then shows as a strip across the screen until disposed.
class AudienceAdView : public AudienceAdObject<AudienceAdView> {
 public:
  /// A view for a banner placement.
  AudienceAdView(std::string placementId, AudienceAdSize size);
  ~AudienceAdView();

  /// The banner loaded.
  std::function<void()> AdViewDidLoad;
  /// The load failed, with the network's error text.
  std::function<void(const std::string& error)> AdViewDidFailWithError;
  /// The shown banner counted an impression.
  std::function<void()> AdViewWillLogImpression;
  /// The player clicked the banner.
  std::function<void()> AdViewDidClick;

  /// Starts loading.
  void LoadAd();
  /// Shows the loaded banner; false when it has not loaded.
  bool Show(AudienceAdPosition position);
  /// Takes the banner off the screen and releases it.
  void Dispose();
  /// Whether the strip is on screen.
  bool shown() const { return strip_ != 0; }

 private:
  uint64_t strip_ = 0;
};

}  // namespace pd
