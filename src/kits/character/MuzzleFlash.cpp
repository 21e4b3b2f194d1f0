#include "kits/character/MuzzleFlash.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"

namespace pd {

PD_REGISTER(MuzzleFlash) { r.PD_FIELD(MuzzleFlash, showFor); }

void MuzzleFlash::fire(SceneObject& flash) {
  MuzzleFlash* f = flash.getComponent<MuzzleFlash>();
  if (!f) f = &flash.addComponent<MuzzleFlash>();
  f->shoot();
}

void MuzzleFlash::shoot() {
  SceneObject& o = object();
  if (!posed_) {
    authored_ = o.localRotation();
    authoredScale_ = o.localScale();
    posed_ = true;
    // A flash gives light rather than taking it.
    for (auto* m : o.getComponentsInChildren<MeshRenderer>(true)) m->glow = true;
  }
  // A fixed turn and size per shot in a short cycle: lively, and no draw on the game's random stream.
  ++shots_;
  static constexpr float kRoll[] = {0, 40, 15, 60};
  static constexpr float kSize[] = {1.0f, 0.8f, 1.15f, 0.9f};
  const int k = shots_ % 4;
  o.setLocalRotation(authored_ * glm::angleAxis(glm::radians(kRoll[k]), glm::vec3(0, 0, 1)));
  o.setLocalScale(authoredScale_ * kSize[k]);
  age_ = 0;
  o.setActive(true);
}

void MuzzleFlash::onFrame() {
  age_ += Time::deltaTime();
  if (age_ >= showFor) object().setActive(false);
}

}  // namespace pd
