#pragma once
#include "engine/audio/AudioSource.h"
#include "game/core/PrefKeys.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Show.h"
#include "engine/prefs/PrefsStore.h"
#include "game/frontend/Constant.h"

#include <string>
#include <vector>

namespace pd::legacy {

/// What the classic screens share: their own coin balance, the select sound on a screen's audio source,
/// and showing one entry of a list.

/// The coin balance of the classic screens.
inline int coins() { return pref::highScoreCoin.get(); }
inline void setCoins(int value) { pref::highScoreCoin.set(value); }

/// Plays a button's sound once at full volume, unless sound effects are switched off.
inline void playSelect(AudioSource* source, const std::string& clip) {
  if (source && !clip.empty() && Constant::IsSoundOn()) source->PlayOneShot(clip, 1.0f);
}

/// Shows entry `index` of a list (when it lies inside it) and hides the others.
inline void showOnly(const std::vector<Ref<SceneObject>>& list, int index) {
  for (size_t i = 0; i < list.size(); ++i) show(list[i], int(i) == index);
}

}  // namespace pd::legacy
