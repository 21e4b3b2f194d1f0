/*
 * Keeps one AdUnit per entry of kPlacements in a record shared by the whole process. Readiness and
 * showing both go through placementUnit(), which gives null for an unknown placement or before a
 * valid Initialize in the live session, and starts a load on an empty unit. Results leave through
 * finish(), which hands the callback to AdService::deliver instead of calling it directly.
 */
#include "kits/ads/VireoAds.h"

#include "engine/core/Log.h"
#include "kits/ads/AdService.h"
#include "kits/ads/SessionCounter.h"
#include "kits/ads/AdUnit.h"

#include <array>
#include <cctype>
#include <memory>

namespace pd {

namespace {

struct Placement {
  const char* id;
  const char* kind;
  bool rewarded;
};
constexpr std::array kPlacements = {Placement{"video", "Video ad", false}, Placement{"rewardedVideo", "Rewarded video", true},
                                    Placement{"banner", "Banner", false}};

struct Sdk {
  uint64_t session = 0;
  bool initialized = false;
  SessionCounter inits;
  std::array<std::unique_ptr<AdUnit>, kPlacements.size()> units;

  Sdk() {
    for (size_t i = 0; i < kPlacements.size(); ++i)
      units[i] = std::make_unique<AdUnit>("Vireo Ads", kPlacements[i].kind,
                                          std::string("ads.networks.vireo.") + kPlacements[i].id);
  }
  void sync() {
    if (session == AdService::session()) return;
    session = AdService::session();
    initialized = false;
  }
  // The index serves both kPlacements and units, which are filled in the same order. An unknown
  // name gives -1, so test it before indexing.
  int index(const std::string& placement) const {
    for (size_t i = 0; i < kPlacements.size(); ++i)
      if (placement == kPlacements[i].id) return int(i);
    return -1;
  }
};

Sdk& sdk() {
  static Sdk* s = new Sdk;
  return *s;
}

// The SDK keeps every placement filled by itself: an empty one starts loading when it is asked about.
AdUnit* placementUnit(const std::string& placement) {
  Sdk& s = sdk();
  s.sync();
  const int i = s.index(placement);
  if (i < 0 || !s.initialized) return nullptr;
  AdUnit& u = *s.units[size_t(i)];
  if (u.state() == AdUnit::State::Empty) u.load();
  return &u;
}

void finish(const ShowOptions& options, ShowResult result) {
  // Calling an empty std::function throws, so a show without a callback ends here.
  if (!options.resultCallback) return;
  AdService::deliver({}, [cb = options.resultCallback, result] { cb(result); });
}

}  // namespace

bool VireoAds::validGameId(std::string_view id) {
  if (id.size() != 7) return false;
  for (char c : id)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

void VireoAds::Initialize(const std::string& gameId, bool testMode) {
  (void)testMode;  // test ads are all this network ever serves here
  AdService::ensure();
  Sdk& s = sdk();
  s.sync();
  s.inits.add();
  if (!validGameId(gameId)) {
    log::warn("Vireo Ads: game id \"{}\" is not 7 digits; no ads will load", gameId);
    return;
  }
  s.initialized = true;
  // This needs initialized set first, as placementUnit() otherwise returns null and loads nothing.
  for (auto& p : kPlacements) placementUnit(p.id);
}

// No sync() is needed here, because SessionCounter checks the session itself.
int VireoAds::initializeCalls() { return sdk().inits.count(); }

bool VireoAds::IsReady() { return IsReady(kDefaultPlacement); }
bool VireoAds::IsReady(const std::string& placementId) {
  AdUnit* u = placementUnit(placementId);
  return u && u->ready();
}

void VireoAds::Show() { Show(kDefaultPlacement, {}); }
void VireoAds::Show(const std::string& placementId) { Show(placementId, {}); }

void VireoAds::Show(const std::string& placementId, ShowOptions options) {
  AdUnit* u = placementUnit(placementId);
  if (!u || !u->ready() || AdService::presenting()) return finish(options, ShowResult::Failed);
  // The index can't be -1 here: a known placement is what made u non-null above.
  const bool rewarded = kPlacements[size_t(sdk().index(placementId))].rewarded;
  if (u->behaviour().outcome == AdOutcome::Failed && rewarded) {
    u->clear();
    return finish(options, ShowResult::Failed);
  }
  // The options and the name are captured by value, so the handler doesn't depend on this call's
  // arguments still existing.
  u->show(rewarded, [options, placementId](AdOutcome outcome) {
    finish(options, outcome == AdOutcome::Completed ? ShowResult::Finished : ShowResult::Skipped);
    placementUnit(placementId);  // load the next one
  });
}

}  // namespace pd
