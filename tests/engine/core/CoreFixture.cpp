/*
 * Registers Recorder's fields and operations under the names that scene texts, messages and
 * bindings in the tests use.
 */
#include "CoreFixture.h"
#include "engine/core/Registry.h"

namespace pd::test {

PD_REGISTER(Recorder) {
  r.field("label", &Recorder::label)
      .field("value", &Recorder::value)
      .field("target", &Recorder::target)
      .field("peer", &Recorder::peer)
      .op("Poke", &Recorder::Poke)
      .op("Add", &Recorder::Add);
}

}  // namespace pd::test
