#include "kits/character/FPSLook.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace pd {

PD_REGISTER(FPSLook) {
  r.field("sensitivity", &FPSLook::lookSensitivity)
      .PD_FIELD(FPSLook, baseSensitivity)
      .PD_FIELD(FPSLook, minimumPitch)
      .PD_FIELD(FPSLook, maximumPitch)
      .PD_FIELD(FPSLook, aimingAllowed)
      .PD_FIELD(FPSLook, onScreenInput)
      .PD_FIELD(FPSLook, normalFieldOfView)
      .PD_FIELD(FPSLook, zoomSpeed)
      .PD_FIELD(FPSLook, weaponObj)
      .op("AllowAiming", &FPSLook::AllowAiming)
      .op("SetSensitivity", &FPSLook::SetSensitivity);
}

void FPSLook::setSensitivity(float s) {
  if (!std::isfinite(s) || s < 0) return;
  lookSensitivity = s;
  baseSensitivity = s;
}

Camera* FPSLook::camera() const { return object().getComponent<Camera>(); }

SceneObject* FPSLook::body() const {
  auto* player = object().getComponentInParent<FPSPlayer>();
  return player ? &player->object() : nullptr;
}

void FPSLook::onStart() {
  if (!weaponObj.get())
    if (auto* w = object().getComponentInChildren<PlayerWeapons>(true)) weaponObj = Ref<SceneObject>(&w->object());
  const glm::vec3 f = (body() ? body() : &object())->forward();
  yaw_ = glm::degrees(std::atan2(f.x, f.z));
  pitch_ = 0;
  if (Camera* c = camera()) c->fieldOfView = normalFieldOfView;
  apply();
}

void FPSLook::kick(float pitchDegrees, float yawDegrees) {
  pitch_ = std::clamp(pitch_ + pitchDegrees, minimumPitch, maximumPitch);
  yaw_ += yawDegrees;
  recoil_ += pitchDegrees * 0.6f;
  apply();
}

void FPSLook::setAngles(float yawDegrees, float pitchDegrees) {
  yaw_ = yawDegrees;
  pitch_ = std::clamp(pitchDegrees, minimumPitch, maximumPitch);
  recoil_ = 0;
  apply();
}

void FPSLook::shake(float strength) {
  if (std::isfinite(strength)) shake_ = std::max(shake_, std::clamp(strength, 0.0f, 1.0f));
}

void FPSLook::apply() {
  const glm::quat yawQ = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0));
  // Pitching up turns +z towards +y: a negative turn about +x in this frame.
  const glm::quat pitchQ = glm::angleAxis(glm::radians(-pitch_), glm::vec3(1, 0, 0));
  // A shake jolts the eye alone (never the body, so the aim the player set stays his): quick uneven turns
  // that die away with its square.
  // A held aim drifts in a slow figure of eight, as breathing moves it.
  glm::vec3 jolt(0);
  if (shake_ > 0) {
    const float a = glm::radians(2.6f) * shake_ * shake_, t = shakeClock_;
    jolt += glm::vec3(a * std::sin(t * 53.0f), a * std::sin(t * 41.0f + 1.3f), 0.6f * a * std::sin(t * 29.0f + 2.1f));
  }
  if (sway_ > 0) {
    const float a = glm::radians(0.3f) * sway_, t = swayClock_;
    jolt += glm::vec3(0.6f * a * std::sin(t * 1.9f + 0.5f), a * std::sin(t * 0.95f), 0);
  }
  const glm::quat shakeQ(jolt);
  if (SceneObject* b = body(); b && b != &object()) {
    b->setRotation(yawQ);
    applied_ = b->rotation();
    // Set in the world, so a tilted holder between the body and the eye cannot roll the view.
    object().setRotation(yawQ * pitchQ * shakeQ);
  } else {
    object().setRotation(yawQ * pitchQ * shakeQ);
  }
}

void FPSLook::onFrame() {
  const float realDt = Time::unscaledDeltaTime();
  // Zoom: the view narrows toward what the weapon asks for while aiming.
  const bool zooming = zoomTarget_ > 0;
  zoomAmount_ += ((zooming ? 1.0f : 0.0f) - zoomAmount_) * std::min(1.0f, realDt * zoomSpeed);
  if (std::abs(zoomAmount_ - (zooming ? 1.0f : 0.0f)) < 1e-3f) zoomAmount_ = zooming ? 1.0f : 0.0f;
  const float zoomFov = zooming ? zoomTarget_ : normalFieldOfView;
  const float fov = normalFieldOfView + (zoomFov - normalFieldOfView) * zoomAmount_;
  if (Camera* c = camera()) c->fieldOfView = fov;
  // Aiming through a narrow view slows the turn in proportion, so the aim stays steady.
  lookSensitivity = baseSensitivity * std::clamp(fov / normalFieldOfView, 0.1f, 1.0f);

  // The game turned the player (placed at a level's start): carry on from its new heading.
  if (SceneObject* b = body(); b && b != &object()) {
    const glm::quat now = b->rotation();
    if (std::abs(glm::dot(now, applied_)) < 0.99999f) {
      const glm::vec3 f = b->forward();
      yaw_ = glm::degrees(std::atan2(f.x, f.z));
    }
  }
  const glm::vec2 look = onScreenInput ? pointer_ * 0.1f * lookSensitivity : glm::vec2(0);
  pointer_ = {0, 0};
  if (aimingAllowed && std::isfinite(look.x) && std::isfinite(look.y)) {
    yaw_ = std::fmod(yaw_ + look.x, 360.0f);
    pitch_ = std::clamp(pitch_ + look.y, minimumPitch, maximumPitch);
  }
  sway_ += (swayTarget_ - sway_) * std::min(1.0f, realDt * 4.0f);
  if (swayTarget_ == 0 && sway_ < 1e-3f) sway_ = 0;
  swayClock_ += realDt;
  if (shake_ > 0) {
    shakeClock_ += realDt;
    shake_ = std::max(0.0f, shake_ - realDt * 1.8f);
  }
  // Recoil comes partly back down over a moment.
  if (recoil_ > 0) {
    const float back = std::min(recoil_, recoil_ * std::min(1.0f, realDt * 8.0f) + realDt * 0.5f);
    recoil_ -= back;
    pitch_ = std::clamp(pitch_ - back, minimumPitch, maximumPitch);
  }
  apply();
}

}  // namespace pd
