#pragma once
#include "engine/core/SceneObject.h"
#include "game/mission/Level.h"

namespace pd {

/// What the level-complete and level-failed panels share: their buttons wait for the panel's timed
/// chain, and both read the level just played.
namespace ResultPanel {

/// Makes every button of `panel` (the two authored ones and any other under it, such as Home) take touches
/// or not, so no button of a result panel skips the interstitial and the wait.
void setButtons(SceneObject& panel, bool interactable);
/// The catalogue record of the saved "SelectedLevel", or nullptr without a catalogue or when the number is
/// outside it (the gameplay controller brings it inside before any panel opens).
const Level* levelPlayed();

}  // namespace ResultPanel
}  // namespace pd
