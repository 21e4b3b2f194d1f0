#pragma once
#include <string_view>
#include <vector>

#include "engine/render/ModelBuilder.h"
#include "engine/render/PoseSource.h"

namespace pd {

/// The rideable horse: about 1.6 m at the withers, hooves on the origin, facing +z, saddled, built from
/// primitives and posed from its steering flags or its animation state.
class HorseModel {
 public:
  /// The horse's gaits.
  enum class Gait { Idle, Walk, Run, Back, TurnLeft, TurnRight };
  /// Colours of the horse.
  struct Look {
    glm::vec4 coat{0.45f, 0.29f, 0.17f, 1.0f};
    glm::vec4 mane{0.14f, 0.10f, 0.08f, 1.0f};
    glm::vec4 saddle{0.25f, 0.14f, 0.08f, 1.0f};
  };

  /// The gait a pose asks for: the steering flags win (run over back over turns), then the state's name.
  static Gait gaitOf(const PoseInput& pose);
  /// Height of the saddle's top above the hooves, where a rider sits.
  static float saddleHeight() { return 1.62f; }
  /// Adds the model's pieces in a pose.
  static void build(const PoseInput& pose, const Look& look, std::vector<ModelPiece>& out);
};

}  // namespace pd
