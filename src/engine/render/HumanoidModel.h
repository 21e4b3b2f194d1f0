#pragma once
#include <string_view>
#include <vector>

#include "engine/render/ModelBuilder.h"
#include "engine/render/PoseSource.h"

namespace pd {

/// The soldier model (player's squad, terrorists, the rider): about 1.8 m tall, feet on the origin, facing +z,
/// holding a rifle, built from primitives and posed from its animation state. Riding, the seat is on the origin
/// instead, so the rider's object sits on the saddle (HorseModel::saddleHeight()).
class HumanoidModel {
 public:
  /// The motions the model knows; animation states map onto them by name.
  enum class Motion { Idle, Walk, Run, Fire, Hit, Dead, Ride, Fall, Hang };
  /// Colours of the model.
  struct Look {
    glm::vec4 uniform{0.36f, 0.40f, 0.28f, 1.0f};
    glm::vec4 gear{0.22f, 0.24f, 0.20f, 1.0f};
    glm::vec4 skin{0.87f, 0.70f, 0.56f, 1.0f};
    bool rifle = true;
  };

  /// The motion an animation state name stands for ("Hitted_2" is Hit, "Run" is Run, "FreeFall" is Fall, a
  /// parachutist's "Hanging" is Hang, unknown names are Idle).
  static Motion motionOf(std::string_view state);
  /// Adds the model's pieces in a pose.
  static void build(const PoseInput& pose, const Look& look, std::vector<ModelPiece>& out);
};

}  // namespace pd
