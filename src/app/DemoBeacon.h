#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace pd {

/// Whether a beacon's light is showing.
enum class BeaconState { Off, On };

/// Demo scenery: shows and hides its light every `interval` seconds from a routine, and can blink on
/// demand, now or after a delay, keeping its count of blinks in the saved store.
class DemoBeacon : public Component {
  PD_COMPONENT(DemoBeacon)
 public:
  float interval = 1;        ///< seconds of game time between switches
  Ref<SceneObject> light;    ///< the object shown and hidden
  int blinks = 0;            ///< switches so far
  BeaconState state = BeaconState::On;
  /// The store key that keeps the number of blinks across runs.
  static constexpr const char* kBlinksKey = "DemoBlinks";

  void onStart() override;
  /// Switches the light now.
  void Blink();
  /// Switches the light after `delay` seconds, by a delayed call.
  void BlinkLater(float delay) { invoke("Blink", delay); }
  /// Stops the blinking routine and any pending delayed blink.
  void Halt();
  /// Writes the blink count to the store.
  void SaveBlinks();

 private:
  Routine blinkForever();
};

}  // namespace pd

PD_ENUM(pd::BeaconState, "Off", "On");
