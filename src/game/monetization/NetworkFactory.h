#pragma once
#include "game/monetization/IAds.h"
#include "game/monetization/NetworkType.h"

#include <memory>
#include <typeindex>

namespace pd {

class SceneObject;

/// Maps a network to its adapter; the mediation controller names only networks, never adapter classes.
/// The factory owns the one instance of each adapter class.
class NetworkFactory {
 public:
  /// The interstitial adapter of `type` (the placeholder for any network without one).
  static IAds& Network(NetworkType type, SceneObject& host);
  /// The rewarded adapter of `type` (the Vireo one for any network without one).
  static IAds& Network_Rewards(NetworkType type, SceneObject& host);
  /// Drops every adapter, so a new engine run in the same process starts from fresh ones.
  static void releaseAll();

  /// The one adapter of class T, made (and started, when T says so) on first use.
  template <class T>
  static T& adapter() {
    std::unique_ptr<IAds>& slot = slotOf(typeid(T));
    if (!slot) {
      T* made = new T();
      slot.reset(made);
      if constexpr (T::kStartsWhenMade) made->ini();
    }
    return static_cast<T&>(*slot);
  }
  /// The adapter of class T if it exists now (a callback may outlive a released adapter).
  template <class T>
  static T* existing() {
    return static_cast<T*>(slotOf(typeid(T)).get());
  }

 private:
  static std::unique_ptr<IAds>& slotOf(std::type_index type);
};

}  // namespace pd
