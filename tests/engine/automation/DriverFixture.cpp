/*
 * Registers the two test components under the field and operation names that driver commands look
 * up, and defines the static counter behind the class-wide field.
 */
#include "DriverFixture.h"
#include "engine/core/Registry.h"

namespace pd::test {

int Probe::shared = 0;

PD_REGISTER(Probe) {
  r.field("count", &Probe::count)
      .field("speed", &Probe::speed)
      .field("label", &Probe::label)
      .field("armed", &Probe::armed)
      .field("target", &Probe::target)
      .field("phase", &Probe::phase)
      .field("offset", &Probe::offset)
      .field("spawns", &Probe::spawns)
      .staticField("shared", &Probe::shared)
      .op("Bump", &Probe::Bump)
      .op("Add", &Probe::Add)
      .op("Rename", &Probe::Rename)
      .op("Total", &Probe::Total)
      .op("Half", &Probe::Half)
      .op("Vanish", &Probe::Vanish);
}

// Only the operation is registered; a test reads heard directly from C++.
PD_REGISTER(Echo) { r.op("Bump", &Echo::Bump); }

}  // namespace pd::test
