#pragma once
// How the Audience Network's ad objects hand their events to the game (shared by its ad object sources).
#include "engine/core/Ref.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AdUnit.h"

#include <functional>
#include <memory>
#include <string>

namespace pd::audience {

/// The display name the placeholder and the banner strip show.
inline constexpr const char* kName = "Audience Network";
/// The load error of a placement id that does not have the network's form.
inline constexpr const char* kInvalidPlacement = "Invalid placement id";

/// Delivers `fn` for a live, unreleased ad object through the engine's queue, guarded by its host.
template <class Ad>
void postFor(Ad& ad, const Ref<SceneObject>& host, std::function<void(Ad&)> fn) {
  std::weak_ptr<Ad> weak = ad.weak_from_this();
  AdService::deliver(host, [weak, fn = std::move(fn)] {
    auto self = weak.lock();
    if (self && !self->disposed()) fn(*self);
  });
}

/// Calls an event handler the game may have left empty.
template <class F, class... A>
void fire(const F& handler, A&&... args) {
  if (handler) handler(std::forward<A>(args)...);
}

/// Loads an ad object's unit and reports through its loaded and failed events; a placement id without the
/// network's form fails at once, as the real network refuses it.
template <class Ad>
void loadFor(Ad& ad, bool validPlacement, AdUnit& unit, const Ref<SceneObject>& host, std::function<void()> Ad::*loaded,
             std::function<void(const std::string&)> Ad::*failed) {
  if (!validPlacement) {
    postFor<Ad>(ad, host, [failed](Ad& a) { fire(a.*failed, std::string(kInvalidPlacement)); });
    return;
  }
  unit.load([&ad, &host, loaded, failed](bool ok, const std::string& error) {
    if (ok) postFor<Ad>(ad, host, [loaded](Ad& a) { fire(a.*loaded); });
    else postFor<Ad>(ad, host, [failed, error](Ad& a) { fire(a.*failed, error); });
  });
}

}  // namespace pd::audience
