#include "game/frontend/Constant.h"

#include "engine/prefs/PrefsStore.h"

namespace pd {

bool Constant::IsSoundOn() { return PrefsStore::instance().GetInt("IsSoundOn") == 0; }
bool Constant::IsMusicOn() { return PrefsStore::instance().GetInt("IsMusicOn") == 0; }

}  // namespace pd
