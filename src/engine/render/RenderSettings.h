#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Environment.h"
#include "engine/render/LiveList.h"

PD_ENUM(pd::FogMode, "None", "Linear", "Exponential");

namespace pd {

/// A scene's fog and sky colours (one per scene; the first enabled one counts, else the defaults apply).
class RenderSettings : public Component {
  PD_COMPONENT(RenderSettings)
 public:
  FogMode fogMode = FogMode::Linear;
  glm::vec4 fogColor{0.72f, 0.80f, 0.88f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 220.0f;
  float fogDensity = 0.01f;
  glm::vec4 skyZenith{0.28f, 0.50f, 0.82f, 1.0f};
  glm::vec4 skyHorizon{0.72f, 0.80f, 0.88f, 1.0f};
  glm::vec4 skyGround{0.42f, 0.44f, 0.42f, 1.0f};

  ~RenderSettings() override;
  void onEnabled() override;
  void onDisabled() override;

  /// The settings of the scene, or null.
  static RenderSettings* current();
  /// The scene's light, fog and sky put together: these settings and the current Light (defaults for what is missing).
  static Environment environment();

  /// Binding forms: fog on or off, its distance.
  void SetFog(bool on) { fogMode = on ? FogMode::Linear : FogMode::None; }
  void SetFogEnd(float metres) { fogEnd = metres; }

 private:
  static LiveList<RenderSettings>& live();
  int32_t slot_ = -1;
  uint64_t enabledOrder_ = 0;
};

}  // namespace pd
