/*
 * Loads the saved ads counter into a component field at start, calling ensure on the preference
 * before reading it.
 */
#include "game/store/VideoTasks.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/prefs/PrefsStore.h"

namespace pd {

PD_REGISTER(VideoTasks) {
  r.PD_FIELD(VideoTasks, counterValue).op("WatchVideo", &VideoTasks::WatchVideo);
}

void VideoTasks::onStart() {
  pref::AdsCounter.ensure();
  counterValue = pref::AdsCounter.get();
}

}  // namespace pd
