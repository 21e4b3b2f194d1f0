/*
 * Drives a simple player from the input record found on its own object. Each frame settles bullet
 * time first, then turns, walks and fires, so movement and shots use the direction set in that
 * same frame. Shots reach targets through HitReceiver, while damage to the player lowers Health
 * and is passed on to the current HealthReceiver. At zero health, looking, walking and firing
 * stop.
 */
#include "game/mission/StandInPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "kits/character/InputRecord.h"

#include <glm/gtc/quaternion.hpp>

namespace pd {

PD_REGISTER(StandInPlayer) {
  r.field("Health", &StandInPlayer::Health)
      .field("walkSpeed", &StandInPlayer::walkSpeed)
      .field("sprintSpeed", &StandInPlayer::sprintSpeed)
      .field("shotDamage", &StandInPlayer::shotDamage)
      .field("fireInterval", &StandInPlayer::fireInterval)
      .field("bulletTimeScale", &StandInPlayer::bulletTimeScale)
      .field("lookSensitivity", &StandInPlayer::lookSensitivity)
      .field("view", &StandInPlayer::view)
      .op("ApplyDamage", &StandInPlayer::ApplyDamage)
      .op("FireOnce", &StandInPlayer::FireOnce);
}

SceneObject& StandInPlayer::eye() const { return view ? *view.get() : object(); }

void StandInPlayer::ApplyDamage(float damage) {
  // A dead player reports nothing more. The hit that kills is cut off at zero: 10 health less 34
  // damage reports 0, not -24.
  if (Health <= 0) return;
  Health = std::max(0.0f, Health - damage);
  if (auto* receiver = HealthReceiver::current()) receiver->setPlayerHealth(Health);
}

bool StandInPlayer::FireOnce() {
  SceneObject& from = eye();
  RaycastHit hit;
  if (!Physics::Raycast(from.position(), from.forward(), 300.0f, hit, kAllLayers, &object())) return false;
  SceneObject* struck = hit.object.get();
  // Searching the parents lets a hit on a child part hurt the object that owns it.
  auto* target = struck ? struck->getComponentInParent<HitReceiver>() : nullptr;
  if (!target) return false;
  target->ApplyDamage(shotDamage, from.forward());
  return true;
}

void StandInPlayer::onFrame() {
  const InputRecord* in = nullptr;
  for (auto& c : object().components())
    if (auto* src = dynamic_cast<InputRecordSource*>(c.get())) in = &src->inputRecord();

  // Bullet time follows the record; a paused clock (0) is left alone.
  bool wantSlow = in && in->bulletTimePress;
  // Comes before the return below, so slow motion still ends when the record is missing or the
  // player is dead.
  if (wantSlow != slowed_) {
    if (wantSlow && Time::timeScale() == 1.0f) Time::setTimeScale(bulletTimeScale);
    if (!wantSlow && Time::timeScale() == bulletTimeScale) Time::setTimeScale(1.0f);
    slowed_ = wantSlow;
  }
  if (!in || Health <= 0 || Time::timeScale() == 0) return;

  if (aiming_) {
    // The result is in degrees and is not scaled by frame time: at sensitivity 3, a pointer value
    // of 10 turns 10 * 0.1 * 3 = 3 degrees.
    glm::vec2 look = pointer_ * 0.1f * lookSensitivity;
    yaw_ -= look.x;
    pitch_ = glm::clamp(pitch_ - look.y, -80.0f, 80.0f);
    // Yaw turns the whole body and so the walking direction; pitch tilts the view alone.
    object().setRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
    if (view) view->setLocalRotation(glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0)));
  }

  float dt = Time::deltaTime();
  glm::vec3 move = object().right() * in->moveX + object().forward() * in->moveY;
  move.y = 0;
  if (float len = glm::length(move); len > 1e-4f) {
    float speed = in->sprintHold ? sprintSpeed : walkSpeed;
    // Dividing by at least 1 keeps partial input slow and caps diagonals: length 0.5 walks at half
    // speed, while (1, 1), length 1.41, is cut to full speed.
    glm::vec3 step = move / std::max(len, 1.0f) * speed * dt;
    RaycastHit wall;
    glm::vec3 chest = object().position() + glm::vec3(0, 1.0f, 0);
    // Walls and cover stop the walk; there is no sliding along them.
    if (!Physics::Raycast(chest, step, glm::length(step) + 0.4f, wall, kAllLayers, &object())) object().translate(step);
  }

  // At most one round leaves per frame. With 0.1 s frames and a 0.15 s interval the cooldown goes
  // 0.15, 0.05, 0, so a round leaves every 0.2 s.
  fireCooldown_ = std::max(0.0f, fireCooldown_ - dt);
  if (in->fireHold && fireCooldown_ <= 0) {
    FireOnce();
    fireCooldown_ = fireInterval;
  }
}

}  // namespace pd
