/*
 * Turns end of frame and destruction into one store commit.
 */
#include "engine/prefs/PrefsCommitSystem.h"

#include "engine/prefs/PrefsStore.h"

namespace pd {

// A store passed in must outlive this system.
PrefsCommitSystem::~PrefsCommitSystem() { endFrame(); }

void PrefsCommitSystem::endFrame() { (store_ ? *store_ : PrefsStore::instance()).commitFrame(); }

}  // namespace pd
