/*
 * Keeps one level catalogue alive across scenes and hands out its missions and levels by index,
 * counted from 0.
 */
#include "game/mission/GameData.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

#include <cassert>

namespace pd {

PD_REGISTER(GameData) { r.PD_FIELD(GameData, Missions); }

void GameData::onCreated() {
  if (!instance_) {
    instance_ = this;
    Engine::current().world().markPersistent(object());
    return;
  }
  // A later copy removes its whole scene object, not just this component.
  if (instance_.get() != this) Engine::current().world().destroy(&object());
}

const Mission& GameData::getSelectedMission(int _missionNumber) const {
  // The range is the caller's duty, since a build with NDEBUG drops the assert.
  assert(_missionNumber >= 0 && size_t(_missionNumber) < Missions.size());
  return Missions[size_t(_missionNumber)];
}

const Level& GameData::getSelectedLevel(int _missionNumber, int _levelNumber) const {
  const Mission& m = getSelectedMission(_missionNumber);
  assert(_levelNumber >= 0 && size_t(_levelNumber) < m.Levels.size());
  return m.Levels[size_t(_levelNumber)];
}

}  // namespace pd
