#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AdUnit.h"
#include "kits/ads/AudienceNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace pd {
namespace audience {

/// The display name the placeholder and the banner strip show.
inline constexpr const char* kName = "Audience Network";
/// The load error of a placement id that does not have the network's form.
inline constexpr const char* kInvalidPlacement = "Invalid placement id";

/// Calls an event handler the game may have left empty.
template <class F, class... A>
void fire(const F& handler, A&&... args) {
  if (handler) handler(std::forward<A>(args)...);
}

}  // namespace audience

/// What every Audience Network ad object shares: one placement, its ad unit, the scene object its callbacks
/// are tied to, and release. Callbacks reach the game on the frame thread, and only while the ad object is
/// alive and unreleased and its host object lives. `Ad` is the ad object's own class; make it with
/// std::make_shared.
template <class Ad>
class AudienceAdObject : public std::enable_shared_from_this<Ad> {
 public:
  AudienceAdObject(const AudienceAdObject&) = delete;
  AudienceAdObject& operator=(const AudienceAdObject&) = delete;

  /// Ties the callbacks to a scene object: once it is gone they are dropped.
  void Register(SceneObject& host) { host_ = &host; }
  /// Loaded and not yet shown.
  bool IsValid() { return !disposed_ && unit_.ready(); }
  /// Releases the ad: nothing more is heard from it.
  void Dispose() {
    disposed_ = true;
    unit_.clear();
  }
  /// Whether the ad object was released.
  bool disposed() const { return disposed_; }
  /// The placement it was made for.
  const std::string& placementId() const { return placementId_; }

 protected:
  AudienceAdObject(std::string placementId, const char* kind, const char* settingsPath)
      : placementId_(std::move(placementId)), unit_(audience::kName, kind, settingsPath) {}
  ~AudienceAdObject() = default;

  /// Delivers `fn` through the engine's queue if the ad object is still alive and unreleased by then.
  void post(std::function<void(Ad&)> fn) {
    std::weak_ptr<Ad> weak = this->weak_from_this();
    AdService::deliver(host_, [weak, fn = std::move(fn)] {
      auto self = weak.lock();
      if (self && !self->disposed()) fn(*self);
    });
  }

  /// Loads the unit and reports through the ad's loaded and failed events; a placement id without the
  /// network's form fails at once, as the real network refuses it.
  void load(std::function<void()> Ad::*loaded, std::function<void(const std::string&)> Ad::*failed) {
    if (disposed_) return;
    if (!AudienceNetwork::validPlacementId(placementId_)) {
      post([failed](Ad& a) { audience::fire(a.*failed, std::string(audience::kInvalidPlacement)); });
      return;
    }
    unit_.load([this, loaded, failed](bool ok, const std::string& error) {
      if (ok) post([loaded](Ad& a) { audience::fire(a.*loaded); });
      else post([failed, error](Ad& a) { audience::fire(a.*failed, error); });
    });
  }

  AdUnit& unit() { return unit_; }

 private:
  std::string placementId_;
  AdUnit unit_;
  Ref<SceneObject> host_;
  bool disposed_ = false;
};

}  // namespace pd
