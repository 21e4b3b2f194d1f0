/*
 * Chooses the scene's active fog and sky settings and merges them with the current light into one
 * Environment for the renderer. Enabling a component puts it in the live list and stamps it with a
 * rising number; current() picks the lowest stamp.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Registry.h"
#include "engine/render/Light.h"

namespace pd {

PD_REGISTER(RenderSettings) {
  r.PD_FIELD(RenderSettings, fogMode)
      .PD_FIELD(RenderSettings, fogColor)
      .PD_FIELD(RenderSettings, fogStart)
      .PD_FIELD(RenderSettings, fogEnd)
      .PD_FIELD(RenderSettings, fogDensity)
      .PD_FIELD(RenderSettings, skyZenith)
      .PD_FIELD(RenderSettings, skyHorizon)
      .PD_FIELD(RenderSettings, skyGround)
      .op("SetFog", &RenderSettings::SetFog)
      .op("SetFogEnd", &RenderSettings::SetFogEnd);
}

namespace {
uint64_t nextEnableOrder = 1;
}

LiveList<RenderSettings>& RenderSettings::live() {
  static LiveList<RenderSettings> list;
  return list;
}

RenderSettings::~RenderSettings() { live().remove(slot_); }

void RenderSettings::onEnabled() {
  live().add(this, slot_);
  // Enabling again takes a new number: if A has 1 and B has 2, switching A off and on gives it 3,
  // and B becomes current.
  enabledOrder_ = nextEnableOrder++;
}

void RenderSettings::onDisabled() { live().remove(slot_); }

RenderSettings* RenderSettings::current() {
  RenderSettings* first = nullptr;
  for (RenderSettings* s : live().items())
    if (!first || s->enabledOrder_ < first->enabledOrder_) first = s;
  return first;
}

Environment RenderSettings::environment() {
  // Settings and light are looked up independently, so a scene with just one of them keeps the
  // Environment defaults for the other half.
  Environment env;
  if (const RenderSettings* s = current()) {
    env.fogMode = s->fogMode;
    env.fogColor = glm::vec3(s->fogColor);
    env.fogStart = s->fogStart;
    env.fogEnd = s->fogEnd;
    env.fogDensity = s->fogDensity;
    env.skyZenith = glm::vec3(s->skyZenith);
    env.skyHorizon = glm::vec3(s->skyHorizon);
    env.skyGround = glm::vec3(s->skyGround);
  }
  if (const Light* l = Light::current()) {
    env.lightDirection = l->direction();
    env.lightColor = glm::vec3(l->color);
    env.lightIntensity = l->intensity;
    env.ambientColor = glm::vec3(l->ambientColor);
  }
  return env;
}

}  // namespace pd
