#include "kits/indicators/IndicatorTarget.h"

#include "engine/core/Registry.h"
#include "kits/indicators/OffScreenIndicator.h"

namespace pd {

PD_REGISTER(IndicatorTarget) { r.PD_FIELD(IndicatorTarget, kind); }

// The manager may go live after this object in the same scene, so the first registration waits for start.
void IndicatorTarget::onStart() { OffScreenIndicator::AddIndicator(object(), kind); }

void IndicatorTarget::onEnabled() {
  if (started()) OffScreenIndicator::AddIndicator(object(), kind);
}

void IndicatorTarget::onDisabled() { OffScreenIndicator::RemoveIndicator(object()); }

}  // namespace pd
