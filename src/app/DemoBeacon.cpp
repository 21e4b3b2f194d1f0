/*
 * Switches a light on and off from a routine begun at start; timed and requested blinks both go
 * through Blink, which keeps state, count and light in step.
 */
#include "app/DemoBeacon.h"

#include "engine/core/Registry.h"
#include "engine/prefs/PrefsStore.h"

namespace pd {

PD_REGISTER(DemoBeacon) {
  r.PD_FIELD(DemoBeacon, interval)
      .PD_FIELD(DemoBeacon, light)
      .PD_FIELD(DemoBeacon, blinks)
      .PD_FIELD(DemoBeacon, state)
      .op("Blink", &DemoBeacon::Blink)
      .op("BlinkLater", &DemoBeacon::BlinkLater)
      .op("Halt", &DemoBeacon::Halt)
      .op("SaveBlinks", &DemoBeacon::SaveBlinks);
}

void DemoBeacon::onStart() {
  // With a zero or negative interval no routine starts, and the light changes only when Blink is
  // called.
  if (interval > 0) startRoutine(blinkForever());
}

Routine DemoBeacon::blinkForever() {
  for (;;) {
    co_await seconds(interval);
    Blink();
  }
}

void DemoBeacon::Blink() {
  state = state == BeaconState::On ? BeaconState::Off : BeaconState::On;
  ++blinks;
  // State and count have already advanced by here, even when no light is set.
  if (SceneObject* o = light.get()) o->setActive(state == BeaconState::On);
}

void DemoBeacon::Halt() {
  stopAllRoutines();
  cancelInvoke();
}

void DemoBeacon::SaveBlinks() { PrefsStore::instance().SetInt(kBlinksKey, blinks); }

}  // namespace pd
