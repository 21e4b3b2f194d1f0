/*
 * Keeps a list of the enabled cameras and picks from it the one that renders. Enabling adds a
 * camera and stamps it with a rising number, and disabling or destroying removes it. The choice
 * goes by priority first and by that number second.
 */
#include "engine/render/Camera.h"

#include "engine/core/Registry.h"

namespace pd {

PD_REGISTER(Camera) {
  r.PD_FIELD(Camera, fieldOfView)
      .PD_FIELD(Camera, zoom)
      .PD_FIELD(Camera, nearClip)
      .PD_FIELD(Camera, farClip)
      .PD_FIELD(Camera, priority)
      .op("SetFieldOfView", &Camera::SetFieldOfView)
      .op("SetZoom", &Camera::SetZoom);
}

namespace {
uint64_t nextEnableOrder = 1;
}

LiveList<Camera>& Camera::live() {
  static LiveList<Camera> list;
  return list;
}

Camera::~Camera() { live().remove(slot_); }

void Camera::onEnabled() {
  live().add(this, slot_);
  enabledOrder_ = nextEnableOrder++;
}

void Camera::onDisabled() { live().remove(slot_); }

Camera* Camera::current() {
  Camera* best = nullptr;
  for (Camera* c : live().items()) {
    // With priorities 0, 5 and 5 and stamps 1, 2 and 3, the third camera wins.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->enabledOrder_ > best->enabledOrder_)) {
      best = c;
    }
  }
  return best;
}

CameraView Camera::view() const {
  CameraView v;
  v.position = object().position();
  v.rotation = object().rotation();
  v.fieldOfView = fieldOfView;
  v.zoom = zoom;
  v.nearPlane = nearClip;
  v.farPlane = farClip;
  return v;
}

}  // namespace pd
