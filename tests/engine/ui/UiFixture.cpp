/*
 * Registers Probe's methods as ops, so that scene bindings can call them.
 */
#include "UiFixture.h"
#include "engine/core/Registry.h"

namespace pd::test {

PD_REGISTER(Probe) {
  r.op("Ping", &Probe::Ping).op("Flag", &Probe::Flag).op("Value", &Probe::Value).op("Note", &Probe::Note);
}

}  // namespace pd::test
