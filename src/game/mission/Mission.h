#pragma once
#include "engine/core/FieldTraits.h"
#include "game/mission/Level.h"

#include <string>
#include <vector>

namespace pd {

/// A mission of the catalogue: its name, its description and its levels (the index is the level number).
struct Mission {
  std::string name;
  std::string description;
  std::vector<Level> Levels;

  const std::string& getName() const { return name; }
  const std::string& getDescription() const { return description; }

  static void reflect(RecordFields<Mission>& r) {
    r.field("name", &Mission::name).field("description", &Mission::description).field("Levels", &Mission::Levels);
  }
};

}  // namespace pd
