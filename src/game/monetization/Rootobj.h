#pragma once
#include "engine/core/FieldTraits.h"
#include "game/monetization/inappmodel.h"

#include <vector>

namespace pd {

/// The promotion list as one object: `{"apps": [...]}`.
struct Rootobj {
  std::vector<inappmodel> apps;

  static void reflect(RecordFields<Rootobj>& r) { r.field("apps", &Rootobj::apps); }
};

}  // namespace pd
