/*
 * Sets the lock images once at start from the stored unlock number.
 */
#include "game/frontend/legacy/LockedLevels.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "game/frontend/legacy/LegacyScreen.h"

namespace pd {

PD_REGISTER(LockedLevels) { r.PD_FIELD(LockedLevels, locks); }

void LockedLevels::onStart() {
  const int unlocked = pref::unlockNum.get();
  // With 2 stored, locks 0 to 2 are hidden and 3 onward shown.
  for (size_t i = 0; i < locks.size(); ++i) show(locks[i], unlocked < int(i));
}

}  // namespace pd
