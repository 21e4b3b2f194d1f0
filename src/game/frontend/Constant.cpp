/*
 * Reads the saved flags afresh at each call, so a switch applies at once.
 */
#include "game/frontend/Constant.h"
#include "game/core/PrefKeys.h"

#include "engine/prefs/PrefsStore.h"

namespace pd {

bool Constant::IsSoundOn() { return pref::IsSoundOn.get() == 0; }
bool Constant::IsMusicOn() { return pref::IsMusicOn.get() == 0; }

}  // namespace pd
