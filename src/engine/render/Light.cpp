/*
 * Tracks enabled lights and picks the one with the lowest enable number. The list's own order
 * cannot serve, since removal moves its last item into the gap. Enabling a light again gives it a
 * higher number, behind those still enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(Light) {
  r.PD_FIELD(Light, color).PD_FIELD(Light, intensity).PD_FIELD(Light, ambientColor);
}

namespace {
uint64_t nextEnableOrder = 1;
}

LiveList<Light>& Light::live() {
  static LiveList<Light> list;
  return list;
}

Light::~Light() { live().remove(slot_); }

void Light::onEnabled() {
  live().add(this, slot_);
  enabledOrder_ = nextEnableOrder++;
}

void Light::onDisabled() { live().remove(slot_); }

Light* Light::current() {
  Light* first = nullptr;
  for (Light* l : live().items())
    if (!first || l->enabledOrder_ < first->enabledOrder_) first = l;
  return first;
}

glm::vec3 Light::direction() const { return object().forward(); }

}  // namespace pd
