#pragma once
#include "engine/prefs/PrefsStore.h"

#include <string>

namespace pd {

/// One saved value of the game: its key, its type, what it reads as while nothing is saved (`fallback`), and
/// what a new player starts with where the game writes a first value (`start`, written by `ensure`). The key
/// strings are what players' saves hold: never change one.
template <class T>
struct PrefKey {
  const char* name;
  T fallback{};
  T start = fallback;

  T get() const;
  void set(const T& value) const;
  bool saved() const { return PrefsStore::instance().HasKey(name); }
  /// Writes the start value unless something is saved already.
  void ensure() const {
    if (!saved()) set(start);
  }
};

template <>
inline int PrefKey<int>::get() const { return PrefsStore::instance().GetInt(name, fallback); }
template <>
inline void PrefKey<int>::set(const int& value) const { PrefsStore::instance().SetInt(name, value); }
template <>
inline float PrefKey<float>::get() const { return PrefsStore::instance().GetFloat(name, fallback); }
template <>
inline void PrefKey<float>::set(const float& value) const { PrefsStore::instance().SetFloat(name, value); }
template <>
inline std::string PrefKey<std::string>::get() const { return PrefsStore::instance().GetString(name, fallback); }
template <>
inline void PrefKey<std::string>::set(const std::string& value) const { PrefsStore::instance().SetString(name, value); }

/// Every saved value the game reads or writes by a fixed key. Flags are 0 or 1 unless said otherwise.
namespace pref {

// Progress.
inline const PrefKey<int> TotalCash{"TotalCash", 0, 15};         ///< the player's money; a new player has 15
inline const PrefKey<int> TotalLevels{"TotalLevels", 0, 1};      ///< levels open to play; the first is open
inline const PrefKey<int> unLockLevels{"unLockLevels"};          ///< always TotalLevels + 1 once set
inline const PrefKey<int> SelectedLevel{"SelectedLevel", 0, 0};  ///< the level to play next, from 0
inline const PrefKey<int> skip{"skip"};                          ///< 1 once the story pictures were seen
inline const PrefKey<std::string> Tutorial{"Tutorial", "", "NotDone"};
inline const PrefKey<int> TutorialStart{"TutorialStart"};        ///< 1 once the control tutorial began
// Purchases and the store.
inline const PrefKey<int> productPurchased{"productPurchased"};  ///< 1: ads are switched off
inline const PrefKey<int> AdsCounter{"AdsCounter", 0, 0};        ///< rewarded videos watched
inline const PrefKey<int> MP5{"MP5"};                            ///< the starting gun, always owned
inline const PrefKey<int> Grenades{"Grenades"};
inline const PrefKey<int> UnlockAllGuns{"UnlockAllGuns"};
// Options.
inline const PrefKey<int> IsSoundOn{"IsSoundOn"};                ///< 0 means on: a new player hears sound
inline const PrefKey<int> IsMusicOn{"IsMusicOn"};                ///< 0 means on
inline const PrefKey<float> SensAim{"SensAim", 0.0f, 3.0f};      ///< look sensitivity on the pause panel
// The level in play.
inline const PrefKey<int> StopRide{"StopRide"};                  ///< 1: the horse was just left
inline const PrefKey<int> DeadEnimies{"DeadEnimies"};            ///< terrorists down in this level
inline const PrefKey<int> EnimiHealthDead{"EnimiHealthDead"};
// The classic front end's own progress.
inline const PrefKey<int> highScoreCoin{"highScoreCoin"};
inline const PrefKey<int> unlockNum{"unlockNum"};
inline const PrefKey<int> unlockPlayerNum{"unlockPlayerNum"};

}  // namespace pref
}  // namespace pd
