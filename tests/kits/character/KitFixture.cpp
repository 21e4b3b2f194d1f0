/*
 * Registers the fixture's components and binds by name the two operations that tests expect to be
 * called.
 */
#include "KitFixture.h"
#include "engine/core/Registry.h"

namespace pd::test {

PD_REGISTER(TestInput) {}
PD_REGISTER(ZoneRecorder) { r.op("setAlerted", &ZoneRecorder::setAlerted); }
PD_REGISTER(HealthRecorder) {}
PD_REGISTER(PromptRecorder) {}
PD_REGISTER(PickupCounter) { r.op("PickUpItem", &PickupCounter::PickUpItem); }

}  // namespace pd::test
