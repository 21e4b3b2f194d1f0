#include "game/store/VideoTasks.h"

#include "engine/prefs/PrefsStore.h"

namespace pd {

PD_REGISTER(VideoTasks) {
  r.PD_FIELD(VideoTasks, counterValue).op("WatchVideo", &VideoTasks::WatchVideo);
}

void VideoTasks::onStart() {
  PrefsStore& prefs = PrefsStore::instance();
  if (!prefs.HasKey("AdsCounter")) prefs.SetInt("AdsCounter", 0);
  counterValue = prefs.GetInt("AdsCounter");
}

}  // namespace pd
