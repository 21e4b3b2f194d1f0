#pragma once
#include <glm/vec3.hpp>

namespace pd {

/// How distance fades the scene into the fog colour.
enum class FogMode { None, Linear, Exponential };

/// The scene's light and air: one directional light, ambient light, fog and the sky gradient.
struct Environment {
  glm::vec3 lightDirection{-0.4f, -0.8f, -0.45f};  ///< where the light travels (towards the ground)
  glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
  float lightIntensity = 1.0f;
  glm::vec3 ambientColor{0.42f, 0.46f, 0.55f};

  FogMode fogMode = FogMode::Linear;
  glm::vec3 fogColor{0.72f, 0.80f, 0.88f};
  float fogStart = 40.0f;    ///< linear fog: no fog nearer than this
  float fogEnd = 220.0f;     ///< linear fog: only fog beyond this
  float fogDensity = 0.01f;  ///< exponential fog: 1 - e^-(density * distance)^2

  glm::vec3 skyZenith{0.28f, 0.50f, 0.82f};
  glm::vec3 skyHorizon{0.72f, 0.80f, 0.88f};
  glm::vec3 skyGround{0.42f, 0.44f, 0.42f};
};

}  // namespace pd
