#pragma once
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"

namespace pd {

class SceneObject;

/// One level's layout in the gameplay scene: where the player starts and the root of its objects.
struct LevelDesing {
  Ref<SceneObject> PlayerStartPose;  ///< world position and rotation given to the player
  Ref<SceneObject> LevelObj;         ///< root of the layout; active only while this level is played
  bool isSniperLevel = false;        ///< authored with the layout; the catalogue's flag decides
  int SniperBullets = 5;             ///< rounds given with the sniper rifle on a sniper level

  static void reflect(RecordFields<LevelDesing>& r) {
    r.field("PlayerStartPose", &LevelDesing::PlayerStartPose)
        .field("LevelObj", &LevelDesing::LevelObj)
        .field("isSniperLevel", &LevelDesing::isSniperLevel)
        .field("SniperBullets", &LevelDesing::SniperBullets);
  }
};

}  // namespace pd
