#pragma once
#include "engine/core/SceneObject.h"
#include "game/mission/Mission.h"

#include <vector>

namespace pd {

/// The level catalogue. The first one created serves the whole run of the game; later copies remove themselves.
class GameData : public Component {
  PD_COMPONENT(GameData)
 public:
  std::vector<Mission> Missions;

  /// The one live catalogue, or nullptr.
  static GameData* Instance() { return instance_.get(); }

  /// The mission at that index.
  const Mission& getSelectedMission(int _missionNumber) const;
  /// The level of that mission at that index.
  const Level& getSelectedLevel(int _missionNumber, int _levelNumber) const;

  void onCreated() override;

 private:
  static inline Ref<GameData> instance_;
};

}  // namespace pd
