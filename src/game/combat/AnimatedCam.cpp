#include "game/combat/AnimatedCam.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pd {

PD_REGISTER(AnimatedCam) {
  r.PD_FIELD(AnimatedCam, m_Rigidbody).PD_FIELD(AnimatedCam, m_Speed);
}

void AnimatedCam::onStart() { m_Rigidbody = Ref<Rigidbody>(object().getComponent<Rigidbody>()); }

void AnimatedCam::onFrame() {
  if (Rigidbody* body = m_Rigidbody.get()) body->setVelocity(object().forward() * m_Speed);
}

void AnimatedCam::onTriggerEnter(Ref<Object> otherCollider) {
  auto* other = dynamic_cast<Collider*>(otherCollider.get());
  if (!other) return;
  if (other->tag() == "NewPos") {
    object().setRotation(other->object().rotation());
  } else if (other->tag() == "EndPos") {
    log::debug("camera false");
    object().setActive(false);
  }
}

}  // namespace pd
