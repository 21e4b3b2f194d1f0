#pragma once
#include "engine/core/FieldTraitsFwd.h"

namespace pd {

/// Where the level being played stands.
enum class GameState { Gameplay = 0, Paused = 1, Failed = 2, Completed = 3 };

}  // namespace pd

PD_ENUM(pd::GameState, "Gameplay", "Paused", "Failed", "Completed");
