#include "game/combat/HorseController.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Show.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "game/combat/HorseJoystick.h"
#include "kits/character/KitLayers.h"

#include <utility>

namespace pd {

PD_REGISTER(HorseController) {
  r.PD_FIELD(HorseController, fpsCanvas)
      .PD_FIELD(HorseController, HorseCamera)
      .PD_FIELD(HorseController, HorseControlls)
      .PD_FIELD(HorseController, rideButton)
      .PD_FIELD(HorseController, jumpButton)
      .PD_FIELD(HorseController, fpsMainCam)
      .PD_FIELD(HorseController, fpsPlayer)
      .PD_FIELD(HorseController, fpsWeapons)
      .PD_FIELD(HorseController, horseRider)
      .PD_FIELD(HorseController, HorseModel)
      .PD_FIELD(HorseController, mouseLookImg)
      .PD_FIELD(HorseController, onFootHud)
      .PD_FIELD(HorseController, riding)
      .PD_FIELD(HorseController, airborne)
      .PD_FIELD(HorseController, jumpHeight)
      .PD_FIELD(HorseController, jumpTime)
      .PD_FIELD(HorseController, jumpSound)
      .PD_FIELD(HorseController, landSound)
      .PD_FIELD(HorseController, cameraName)
      .PD_FIELD(HorseController, playerName)
      .PD_FIELD(HorseController, weaponsName)
      .PD_FIELD(HorseController, dropMarkerName)
      .op("HorseControlsEnable", &HorseController::HorseControlsEnable)
      .op("HorseControlsDisable", &HorseController::HorseControlsDisable)
      .op("HorseJump", &HorseController::HorseJump);
}

namespace {
void showFirstChild(const Ref<SceneObject>& holder, bool shown) {
  if (auto* h = holder.get(); h && h->childCount() > 0) h->child(0)->setActive(shown);
}
}  // namespace

void HorseController::park(const std::string& name, const Ref<SceneObject>& holder, Parked& slot) {
  SceneObject* o = Engine::current().world().findByName(name);
  SceneObject* h = holder.get();
  if (!o || !h) return;
  if (o->parent() != h) {
    slot.object = Ref<SceneObject>(o);
    slot.parent = Ref<SceneObject>(o->parent());
    slot.localPosition = o->localPosition();
    slot.localRotation = o->localRotation();
  }
  o->setParent(h);
}

// The kit's camera and weapons hang under its player; riding parks them under the holders, and walking
// again puts them back where they were, so the view follows the player once more.
void HorseController::unpark(Parked& slot) {
  SceneObject* o = slot.object.get();
  if (!o) return;
  o->setParent(slot.parent.get(), false);
  o->setLocalPosition(slot.localPosition);
  o->setLocalRotation(slot.localRotation);
  slot = Parked{};
}

void HorseController::HorseControlsEnable() {
  park(cameraName, fpsMainCam, camera_);
  park(playerName, fpsPlayer, player_);
  park(weaponsName, fpsWeapons, weapons_);
  showFirstChild(fpsMainCam, false);
  showFirstChild(fpsPlayer, false);
  showFirstChild(fpsWeapons, false);
  show(fpsCanvas, false);
  show(horseRider, true);
  show(HorseCamera, true);
  show(HorseControlls, true);
  show(jumpButton, true);
  show(rideButton, false);
  for (auto& part : onFootHud) show(part, false);
  riding = true;
  // A jump key still held from the on-foot jump does not leap at once.
  keyMove_ = glm::vec2(0);
  keyJump_ = true;
}

void HorseController::HorseControlsDisable() {
  // Getting off in mid-air sets the horse back on the ground it left.
  land();
  pref::StopRide.set(1);
  show(horseRider, false);
  showFirstChild(fpsMainCam, true);
  showFirstChild(fpsPlayer, true);
  showFirstChild(fpsWeapons, true);
  // Innermost first: the weapons hang under the camera, the camera under the player.
  unpark(weapons_);
  unpark(camera_);
  unpark(player_);
  World& world = Engine::current().world();
  if (auto* player = world.findByName(playerName))
    if (auto* marker = world.findByName(dropMarkerName)) player->setPosition(marker->position());
  show(fpsCanvas, true);
  show(HorseCamera, false);
  show(HorseControlls, false);
  show(jumpButton, false);
  hoofbeats(false);
  for (auto& part : onFootHud) show(part, true);
  if (auto* horse = HorseModel.get())
    if (auto* animator = horse->getComponent<Animator>()) {
      animator->SetBool("Run", false);
      animator->SetBool("Back", false);
      animator->SetBool("TurnRight", false);
      animator->SetBool("TurnLeft", false);
    }
  riding = false;
  startRoutine(lookHint());
}

namespace {
// The horse's chest, where scenery stops it, and how far its head reaches ahead of (and its rump behind) the
// point it moves by. Knee-high scenery passes under the chest only in a jump.
constexpr float kChestHeight = 0.6f;
constexpr float kReach = 1.3f;
}  // namespace

// The horse's own voice carries its hoofbeats (its clip, looped) while it moves; leaps and landings are
// heard where they happen, apart from it, so stopping the hoofbeats never cuts them short.
void HorseController::hoofbeats(bool moving) {
  SceneObject* horse = HorseModel.get();
  auto* voice = horse ? horse->getComponent<AudioSource>() : nullptr;
  if (!voice || voice->clip.empty()) return;
  if (moving && !voice->isPlaying()) {
    voice->loop = true;
    voice->Play();
  } else if (!moving && voice->isPlaying()) {
    voice->Stop();
  }
}

void HorseController::onStart() {
  // The player's own key and gamepad mapping, read as the on-foot controls read it (their reader is hidden
  // with them while riding); its problems are reported there.
  keys_ = InputMapping::fromSettings(Settings::instance(), nullptr);
}

// Keyboard and gamepad players ride too: the movement keys or left stick push the horse's stick as a finger
// would, and the jump key leaps. A finger on the stick is left alone while the keys stay as they were.
void HorseController::keysRide() {
  const glm::vec2 move = keys_.move();
  if (move != keyMove_) {
    keyMove_ = move;
    SceneObject* controls = HorseControlls.get();
    if (auto* stick = controls ? controls->getComponentInChildren<HorseJoystick>() : nullptr)
      stick->hold(glm::round(move * float(stick->MovementRange)));
  }
  const bool jump = keys_.held(InputAction::Jump);
  if (jump && !keyJump_) HorseJump();
  keyJump_ = jump;
}

void HorseController::onFrame() {
  SceneObject* horse = HorseModel.get();
  if (!riding || !horse) {
    hasClear_ = false;
    return;
  }
  keysRide();
  const auto* gait = horse->getComponent<Animator>();
  hoofbeats(gait && gait->currentState != "Idle");
  // The gallop moved the horse in the last frame's late step; a move that ran it into the scenery is undone
  // on the ground plane (its turn and its leap stay).
  const glm::vec3 now = horse->position();
  glm::vec3 step = now - clear_;
  step.y = 0;
  const float moved = glm::length(step);
  if (hasClear_ && moved > 1e-4f) {
    RaycastHit hit;
    const glm::vec3 chest(clear_.x, now.y + kChestHeight, clear_.z);
    if (Physics::Raycast(chest, step / moved, moved + kReach, hit, KitLayers::kGeometryMask, horse)) {
      horse->setPosition({clear_.x, now.y, clear_.z});
      return;
    }
  }
  clear_ = now;
  hasClear_ = true;
}

namespace {
void playAt(const SceneObject* horse, const std::string& clip) {
  if (horse && !clip.empty()) AudioSource::PlayClipAtPoint(clip, horse->position());
}
}  // namespace

void HorseController::HorseJump() {
  SceneObject* horse = HorseModel.get();
  if (!riding || airborne || !horse || jumpTime <= 0) return;
  airborne = true;
  groundY_ = horse->position().y;
  playAt(horse, jumpSound);
  leap_ = startRoutine(leap(HorseModel, groundY_));
}

// The gallop carries the horse on along the ground; the leap only lifts it, on a parabola over game time.
Routine HorseController::leap(Ref<SceneObject> horse, float groundY) {
  const float start = Time::time();
  for (float t = 0; t < jumpTime; t = Time::time() - start) {
    if (auto* h = horse.get()) {
      glm::vec3 p = h->position();
      p.y = groundY + 4 * jumpHeight * t * (jumpTime - t) / (jumpTime * jumpTime);
      h->setPosition(p);
    }
    co_await nextFrame();
  }
  leap_ = 0;
  land();
}

void HorseController::land() {
  if (!airborne) return;
  airborne = false;
  if (leap_) stopRoutine(std::exchange(leap_, 0));
  if (auto* h = HorseModel.get()) {
    glm::vec3 p = h->position();
    p.y = groundY_;
    h->setPosition(p);
    playAt(h, landSound);
  }
}

Routine HorseController::lookHint() {
  Ref<UiImage> hint = mouseLookImg;
  // The hint's caption comes and goes with its image.
  auto showHint = [&hint](bool on) {
    if (auto* img = hint.get()) {
      img->setEnabled(on);
      for (SceneObject* c : img->object().children()) c->setActive(on);
    }
  };
  showHint(true);
  co_await seconds(3);
  showHint(false);
}

}  // namespace pd
