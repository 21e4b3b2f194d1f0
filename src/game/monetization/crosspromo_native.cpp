#include "game/monetization/crosspromo_native.h"

#include "engine/core/Log.h"

namespace pd {

PD_REGISTER(crosspromo_native) { r.op("launch", &crosspromo_native::launch); }

void crosspromo_native::launch() {
  log::info("cross-promotion: no native plug-in on this platform; {}.{} is not called", kPluginClass, kPluginMethod);
}

}  // namespace pd
