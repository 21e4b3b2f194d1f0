#include "app/AutoPilot.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/combat/InputControl.h"
#include "game/combat/TerroristAI.h"
#include "game/mission/GameManager.h"
#include "kits/character/FPSLook.h"
#include "kits/character/FPSPlayer.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/Weapon.h"
#include "kits/controls/ControlButton.h"
#include "kits/controls/Joystick.h"
#include "kits/controls/TouchPad.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace pd {
namespace {

constexpr const char* kControls = "/Canvas/Controls/";
constexpr float kChest = 1.2f;             // aim this high above a terrorist's feet
constexpr float kTurnRate = 300.0f;        // degrees per second a thumb can swipe
constexpr float kAimGain = 0.5f;           // share of the aim error taken per frame (steady with a frame's lag)
constexpr int kTapFrames = 3;

// Prompts of the control tutorial and the button each one points at.
constexpr std::pair<const char*, const char*> kPrompts[] = {
    {"PressFire", "Fire"}, {"PressZoom", "Zoom"}, {"ChangeWeapon", "Weapon"},
    {"PressGrenade", "Grenade"}, {"PressJump", "Jump"}};

float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

bool belongsTo(const SceneObject* hit, const SceneObject& owner) {
  return hit && (hit == &owner || hit->isChildOf(&owner));
}

}  // namespace

ControlButton* AutoPilot::button(const char* control) const {
  SceneObject* o = engine_.world().findPath(std::string(kControls) + control);
  return o && o->activeInHierarchy() ? o->getComponent<ControlButton>() : nullptr;
}

void AutoPilot::hold(const char* control, bool down) {
  if (ControlButton* b = button(control)) {
    if (down) b->press(ControlButton::kDriver);
    else b->release(ControlButton::kDriver);
  }
}

void AutoPilot::tapFor(const char* control, int frames) {
  if (!tapped_.empty()) return;
  ControlButton* b = button(control);
  if (!b) return;
  tapped_ = control;
  tapFrames_ = frames;
  b->press(ControlButton::kDriver);
}

int AutoPilot::bestGun(const PlayerWeapons& weapons) {
  // The longest reach among the guns with rounds left; a scoped rifle only when one is in hand already (the
  // sniper levels hand it over), as it is slow to bring to bear up close.
  const Weapon* inHand = weapons.current();
  const bool scoped = inHand && inHand->scope;
  int best = -1;
  float reach = 0;
  for (int slot = 0; slot < int(weapons.weaponOrder.size()); ++slot) {
    const Weapon* w = weapons.weapon(slot);
    if (!w || !w->haveWeapon || w->isMelee() || w->bulletsLeft + w->ammo <= 0 || (w->scope && !scoped)) continue;
    const float r = w->range * (w->scope == scoped ? 1.0f : 0.5f);
    if (r > reach) {
      best = slot;
      reach = r;
    }
  }
  return best;
}

void AutoPilot::zoom(bool wanted) {
  const InputControl* input = engine_.world().findComponent<InputControl>();
  // The zoom button toggles; tap it when the aim is not what is wanted.
  if (input && input->zoomHold != wanted && tapped_.empty() && zoomWait_ <= 0) {
    tapFor("Zoom", kTapFrames);
    zoomWait_ = 0.4f;
  }
}

void AutoPilot::sceneUnloading() {
  target_ = {};
  onTarget_ = false;
  firing_ = false;
  tapped_.clear();
  promptsDone_ = 0;
  startSlot_ = -1;
}

bool AutoPilot::visible(const TerroristAI& t, const glm::vec3& eye, const SceneObject& self) const {
  const glm::vec3 to = t.object().position() + glm::vec3(0, kChest, 0) - eye;
  const float d = glm::length(to);
  RaycastHit seen;
  return d > 1e-3f && Physics::Raycast(eye, to / d, d + 1.0f, seen, kAllLayers, &self) &&
         belongsTo(seen.object.get(), t.object());
}

TerroristAI* AutoPilot::pickTarget(const glm::vec3& eye, const SceneObject& self) const {
  // The nearest one in sight, else the nearest of all (to walk toward).
  TerroristAI* best = nullptr;
  float bestScore = 0;
  for (TerroristAI* t : engine_.world().findComponents<TerroristAI>()) {
    if (t->isDead) continue;
    const float d = glm::length(t->object().position() - eye);
    const float score = visible(*t, eye, self) ? d : d + 1e6f;
    if (!best || score < bestScore) {
      best = t;
      bestScore = score;
    }
  }
  return best;
}

void AutoPilot::aim(SceneObject& eye, const glm::vec3& point, float dt) {
  FPSLook* look = eye.getComponent<FPSLook>();
  SceneObject* padObject = engine_.world().findPath(std::string(kControls) + "LookPad");
  TouchPad* pad = padObject ? padObject->getComponent<TouchPad>() : nullptr;
  if (!look || !pad || !pad->isActiveAndEnabled()) return;
  const glm::vec3 d = point - eye.position();
  const float wantYaw = glm::degrees(std::atan2(d.x, d.z));
  const float wantPitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
  const float limit = kTurnRate * dt;
  const float turnYaw = std::clamp(wrapDegrees(wantYaw - look->yaw()) * kAimGain, -limit, limit);
  const float turnPitch = std::clamp((wantPitch - look->pitch()) * kAimGain, -limit, limit);
  // The look turns by a tenth of the pad's value times its sensitivity; swipe just that far.
  const float perUnit = 0.1f * look->lookSensitivity * (pad->sensitivity > 0 ? pad->sensitivity : 1.0f);
  if (perUnit <= 0 || (std::abs(turnYaw) < 1e-4f && std::abs(turnPitch) < 1e-4f)) return;
  pad->addExternal({turnYaw / perUnit, turnPitch / perUnit});
}

glm::vec3 AutoPilot::nextCorner(const glm::vec3& from, const glm::vec3& goal) {
  // A fresh path twice a second, or when the goal has moved: walls and houses are walked round.
  if (pathAge_ <= 0 || glm::distance(goal, pathGoal_) > 2.0f) {
    pathAge_ = 0.5f;
    pathGoal_ = goal;
    path_.corners.clear();
    NavMeshHit start, end;
    if (NavMesh::SamplePosition(from, start, 3, NavMesh::AllAreas) && NavMesh::SamplePosition(goal, end, 3, NavMesh::AllAreas))
      NavMesh::CalculatePath(start.position, end.position, NavMesh::AllAreas, path_);
  }
  for (const glm::vec3& c : path_.corners)
    if (std::hypot(c.x - from.x, c.z - from.z) > 0.8f) return c;
  return goal;
}

void AutoPilot::walk(SceneObject& body, const SceneObject& eye, const glm::vec3& goal, bool wanted, float dt) {
  SceneObject* stickObject = engine_.world().findPath(std::string(kControls) + "Joystick");
  Joystick* stick = stickObject && stickObject->activeInHierarchy() ? stickObject->getComponent<Joystick>() : nullptr;
  pathAge_ -= dt;
  if (!stick || !wanted) {
    sinceProgress_ = 0;
    lastPlace_ = body.position();
    return;
  }
  if (sidestep_ > 0) {
    sidestep_ -= dt;
    stick->setExternal({sidestepDir_, 0.3f});
    return;
  }
  // The stick works in the view's frame: walk toward the path's next corner while the eyes stay on the target.
  glm::vec3 to = nextCorner(body.position(), goal) - body.position();
  to.y = 0;
  glm::vec3 forward = eye.forward(), right = eye.right();
  forward.y = right.y = 0;
  if (glm::length(to) > 1e-3f && glm::length(forward) > 1e-3f && glm::length(right) > 1e-3f) {
    to = glm::normalize(to);
    stick->setExternal({glm::dot(to, glm::normalize(right)), glm::dot(to, glm::normalize(forward))});
  }
  sinceProgress_ += dt;
  if (sinceProgress_ >= 1.0f) {
    const glm::vec3 moved = body.position() - lastPlace_;
    // Caught on a crate or a corner all the same: step aside for a moment, the other way each time.
    if (std::hypot(moved.x, moved.z) < 0.5f) {
      sidestep_ = 0.8f;
      sidestepDir_ = -sidestepDir_;
      pathAge_ = 0;
    }
    sinceProgress_ = 0;
    lastPlace_ = body.position();
  }
}

void AutoPilot::followTutorial() {
  if (tapCooldown_ > 0 || !tapped_.empty()) return;
  for (size_t i = 0; i < std::size(kPrompts); ++i) {
    auto [prompt, control] = kPrompts[i];
    SceneObject* p = engine_.world().findPath(std::string("/Canvas/Prompts/") + prompt);
    // Each prompt once: it stays up a moment after its button is used.
    if (!(promptsDone_ & (1u << i)) && p && p->activeInHierarchy() && button(control)) {
      if (std::string_view(control) == "Fire" && firing_) hold("Fire", false);
      if (std::string_view(control) == "Weapon")
        if (auto* weapons = engine_.world().findComponent<PlayerWeapons>()) startSlot_ = weapons->currentWeapon;
      tapFor(control, kTapFrames);
      promptsDone_ |= 1u << i;
      tapCooldown_ = 45;
      return;
    }
  }
}

void AutoPilot::beforeFrame() {
  const float dt = float(engine_.clocks().realDeltaTime);
  if (tapCooldown_ > 0) --tapCooldown_;
  if (zoomWait_ > 0) zoomWait_ -= dt;
  if (!tapped_.empty() && --tapFrames_ <= 0) {
    hold(tapped_.c_str(), false);
    tapped_.clear();
  }

  GameManager* game = GameManager::instance();
  FPSPlayer* player = engine_.world().findComponent<FPSPlayer>();
  FPSLook* look = engine_.world().findComponent<FPSLook>();
  SceneObject* eye = look ? &look->object() : nullptr;
  if (!game || !player || !eye || game->gameState != GameState::Gameplay || player->health <= 0) {
    if (firing_) hold("Fire", false);
    firing_ = onTarget_ = false;
    target_ = {};
    return;
  }

  followTutorial();
  PlayerWeapons* weapons = engine_.world().findComponent<PlayerWeapons>();
  bool wantFire = engage(*player, *eye, weapons ? weapons->current() : nullptr, dt);
  bool singleShot = false;
  if (weapons) {
    const Weapon* w = weapons->current();
    singleShot = w && !w->automatic;
    if (reloadWait_ > 0) reloadWait_ -= dt;
    if (tendWeapons(*weapons)) wantFire = false;
  }
  holdFire(wantFire, singleShot);
}

bool AutoPilot::engage(FPSPlayer& player, SceneObject& eye, const Weapon* inHand, float dt) {
  TerroristAI* t = pickTarget(eye.position(), player.object());
  target_ = t ? Ref<TerroristAI>(*t) : Ref<TerroristAI>{};
  if (!t) {
    targetDistance_ = 0;
    onTarget_ = false;
    zoom(false);
    return false;
  }
  const glm::vec3 point = t->object().position() + glm::vec3(0, kChest, 0);
  targetDistance_ = glm::length(point - eye.position());
  aim(eye, point, dt);

  const bool inSight = visible(*t, eye.position(), player.object());
  RaycastHit under;
  onTarget_ = Physics::Raycast(eye.position(), eye.forward(), 300.0f, under, kAllLayers, &player.object()) &&
              belongsTo(under.object.get(), t->object());
  // Rounds that cannot reach are wasted and give the position away: close in first.
  const float reach = inHand ? inHand->range : 0.0f;
  // In sight and within reach: stand and shoot down the sights; otherwise close in.
  const float standOff = inHand && inHand->scope ? reach : std::min(0.8f * reach, kStandOff);
  const bool wantWalk = !inSight || targetDistance_ > std::max(kCloseEnough, standOff);
  zoom(inSight && targetDistance_ > kZoomFrom && !wantWalk);
  walk(player.object(), eye, t->object().position(), wantWalk, dt);
  return onTarget_ && targetDistance_ <= reach;
}

bool AutoPilot::tendWeapons(PlayerWeapons& weapons) {
  Weapon* w = weapons.current();
  const int best = bestGun(weapons);
  if (best >= 0 && best != weapons.currentWeapon && tapped_.empty() && tapCooldown_ == 0 && !weapons.switching() &&
      !weapons.reloading() && startSlot_ < 0) {
    // A better gun is carried (one bought in the store, or the one in hand ran dry): cycle to it.
    tapFor("Weapon", kTapFrames);
    tapCooldown_ = 30;
    return true;
  }
  if (w && w->bulletsLeft == 0 && w->canReload()) {
    // Reload an empty magazine rather than clicking on it, and give the reload its time.
    if (reloadWait_ <= 0 && tapped_.empty()) {
      tapFor("Reload", kTapFrames);
      reloadWait_ = w->reloadTime + 0.3f;
    }
    return true;
  }
  if (startSlot_ >= 0 && tapCooldown_ == 0 && tapped_.empty()) {
    // Changing weapon for the tutorial left another one in hand: cycle back to the gun held before.
    if (weapons.currentWeapon == startSlot_) {
      startSlot_ = -1;
    } else {
      tapFor("Weapon", kTapFrames);
      tapCooldown_ = 45;
    }
  }
  return false;
}

void AutoPilot::holdFire(bool wantFire, bool singleShot) {
  // The fire button may come and go (the tutorial shows it late): hold it whenever it is there.
  if (tapped_ == "Fire") return;
  ControlButton* fire = button("Fire");
  const bool held = fire && fire->isPressed();
  if (held && singleShot) hold("Fire", false);  // a rifle that fires once per press: let go, press again
  else if (wantFire != held) hold("Fire", wantFire);
  firing_ = wantFire && fire;
}

}  // namespace pd
