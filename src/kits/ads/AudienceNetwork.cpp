/*
 * Counts SDK starts per session and checks the form of placement ids.
 */
#include "kits/ads/AudienceNetwork.h"

#include "kits/ads/AdService.h"
#include "kits/ads/SessionCounter.h"

#include <cctype>

namespace pd {

namespace {
SessionCounter& inits() {
  static SessionCounter* c = new SessionCounter;
  return *c;
}

// True for an empty view too, so callers check the length themselves.
bool digits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}
}  // namespace

void AudienceNetwork::Initialize() {
  AdService::ensure();
  inits().add();
}
int AudienceNetwork::initializeCalls() { return inits().count(); }

bool AudienceNetwork::validPlacementId(std::string_view id) {
  // The length test comes first because id[15] and substr(16) rely on it: 15 + 1 + 15 = 31.
  return id.size() == 31 && id[15] == '_' && digits(id.substr(0, 15)) && digits(id.substr(16));
}

}  // namespace pd
