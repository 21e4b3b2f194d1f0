/*
 * Stores a 1 under a key built from the gun's number and leaves the other guns' keys alone, so
 * several can be set together.
 */
#include "game/frontend/legacy/SelectGun.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/prefs/PrefsStore.h"

#include <string>

namespace pd {

PD_REGISTER(SelectGun) { r.op("SelectGunButton", &SelectGun::SelectGunButton); }

void SelectGun::SelectGunButton(int any) {
  if (any < 1 || any > 3) return;
  PrefsStore::instance().SetInt("Gun" + std::to_string(any), 1);
  log::debug("gun{} is selected", any);
}

}  // namespace pd
