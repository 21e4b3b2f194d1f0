/*
 * Passes launch(), run at start or as a registered operation, to the platform's native call.
 */
#include "game/monetization/crosspromo_native.h"

#include "engine/core/Registry.h"
#include "engine/os/OS.h"

namespace pd {

PD_REGISTER(crosspromo_native) { r.op("launch", &crosspromo_native::launch); }

void crosspromo_native::launch() { OS::CallNative(kPluginClass, kPluginMethod); }

}  // namespace pd
