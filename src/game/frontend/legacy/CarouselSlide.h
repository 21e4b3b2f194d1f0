#pragma once
#include "engine/core/SceneObject.h"

#include <glm/vec2.hpp>
#include <string>

namespace pd {

/// Moves its widget by the "x" curve of the animator on the same object, so a named slide clip on the weapon
/// carousel's row carries the row with it. The authored position is where the curve's 0 lies.
class CarouselSlide : public Component {
  PD_COMPONENT(CarouselSlide)
 public:
  std::string curve = "x";

  void onStart() override;
  void onLateFrame() override;

 private:
  glm::vec2 rest_{0.0f};
};

}  // namespace pd
