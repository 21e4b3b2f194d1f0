/*
 * Gives each record kind a constant string that callers need not free, and "?" for other values.
 */
#include "engine/audio/PlayRecord.h"

namespace pd {

const char* PlayRecord::kindName(Kind kind) {
  switch (kind) {
    case Kind::Play:
      return "play";
    case Kind::OneShot:
      return "oneshot";
    case Kind::AtPoint:
      return "atpoint";
    case Kind::Stop:
      return "stop";
  }
  return "?";
}

}  // namespace pd
