/*
 * Moves one ad slot from empty through loading and ready to showing and back. load() draws the
 * result at once and leaves a timer to publish it; show() hands a ready ad to AdService and
 * empties the slot when that ad closes. Both first pass through sync(), which drops an expired ad
 * or state left from an earlier session.
 */
#include "kits/ads/AdUnit.h"

#include "engine/core/Random.h"
#include "kits/ads/AdService.h"

namespace pd {

AdUnit::AdUnit(std::string network, std::string kind, std::string settingsPath)
    : network_(std::move(network)), kind_(std::move(kind)), settingsPath_(std::move(settingsPath)) {}

AdUnit::~AdUnit() {
  if (timer_) AdService::cancel(timer_);
}

void AdUnit::sync() {
  if (session_ != AdService::session()) {
    // State from an earlier run of the engine means nothing now.
    state_ = State::Empty;
    timer_ = 0;
    session_ = AdService::session();
  }
  if (state_ == State::Ready && expiresAt_ > 0 && AdService::now() >= expiresAt_) state_ = State::Empty;
}

AdUnit::State AdUnit::state() {
  sync();
  return state_;
}

bool AdUnit::ready() { return state() == State::Ready; }

bool AdUnit::load(LoadDone done) {
  AdService::ensure();
  sync();
  if (state_ != State::Empty) return false;
  const AdBehaviour b = behaviour();
  Random& rng = AdService::random();
  // With failRate 0.2 and fill 0.9, draws of 0.5 and 0.95 get past the failure and end in
  // noFillCode. A failRate of 0 takes no draw here, which shifts the seeded results that follow.
  const bool fails = b.failRate > 0 && rng.unit() < b.failRate;
  std::string error;
  if (fails) error = b.failCodes[size_t(rng.range(0, int(b.failCodes.size())))];
  else if (!(rng.unit() < b.fill)) error = b.noFillCode;
  state_ = State::Loading;
  std::weak_ptr<int> alive = alive_;
  timer_ = AdService::after(b.loadDelay, [this, alive, error, done = std::move(done), expiry = b.expiry] {
    // Has to precede any use of a member, since the slot may be gone by now.
    if (alive.expired()) return;
    timer_ = 0;
    if (state_ != State::Loading) return;
    state_ = error.empty() ? State::Ready : State::Empty;
    // An expiry of 30 at time 100 gives 130; 0 means the ad does not expire.
    expiresAt_ = expiry > 0 ? AdService::now() + expiry : 0;
    if (done) done(error.empty(), error);
  });
  return true;
}

bool AdUnit::show(bool rewarded, std::function<void(AdOutcome)> onClosed, std::function<void()> onRewardEarned) {
  if (!ready() || AdService::presenting()) return false;
  AdPresentation ad;
  ad.network = network_;
  ad.kind = kind_;
  ad.rewarded = rewarded;
  ad.behaviour = behaviour();
  // The ad stays on screen even if its slot is released meanwhile; the released slot just hears nothing.
  std::weak_ptr<int> alive = alive_;
  if (onRewardEarned)
    ad.onRewardEarned = [alive, onRewardEarned = std::move(onRewardEarned)] {
      if (!alive.expired()) onRewardEarned();
    };
  const uint64_t session = session_;
  ad.onClosed = [this, alive, session, onClosed = std::move(onClosed)](AdOutcome outcome) {
    if (alive.expired()) return;
    // The slot may have been cleared and loaded again while the ad was up; that newer state is
    // left alone.
    if (session_ == session && state_ == State::Showing) state_ = State::Empty;
    if (onClosed) onClosed(outcome);
  };
  // Set before present() so that a close finds the slot Showing; a refusal puts Ready back.
  state_ = State::Showing;
  if (!AdService::present(std::move(ad))) {
    state_ = State::Ready;
    return false;
  }
  return true;
}

void AdUnit::clear() {
  if (timer_) AdService::cancel(timer_);
  timer_ = 0;
  state_ = State::Empty;
}

}  // namespace pd
