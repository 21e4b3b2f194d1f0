#pragma once
// The few interfaces where the game and the first-person character kit meet. The kit implements the player
// and look interfaces; the game implements the receivers. Either side finds the other through a scene
// lookup (getComponent / World::findComponent with the interface type) or the registered health receiver,
// never through a pointer kept across frames.
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <string>

namespace pd {

class SceneObject;

/// One hit, the same record whoever deals it (the player's weapons, blasts, an enemy's shot) and whoever
/// takes it (the player, a hit zone, a prop).
struct KitHit {
  float damage = 0;
  glm::vec3 direction{0, 0, 1};   ///< the way the shot or blast travelled
  glm::vec3 point{0};             ///< where it struck
  Ref<SceneObject> attacker;      ///< who fired (empty for a stray blast)
  bool melee = false;
  bool explosion = false;
};

/// The kit's player component, on the player's root object. It takes hits as a HitReceiver.
class KitPlayer {
 public:
  virtual ~KitPlayer() = default;
  /// True while the player is being reset (respawn / level restart); the input bridge releases fire and crouch.
  virtual bool restarting() const = 0;
  /// Switches the kit's slowed-time screen effect (vignette, sound pitch) on or off; the slowing itself
  /// follows InputRecord::bulletTimePress.
  virtual void setSlowMotionEffect(bool on) = 0;
  /// Whether the kit is running its slowed-time period now.
  virtual bool bulletTimeActive() const = 0;
  /// Remaining hit points (100 is full health).
  virtual float hitPoints() const = 0;
};

/// The kit's look component (turns the view from pointer input).
class KitLook {
 public:
  virtual ~KitLook() = default;
  /// The view turns only while aiming is allowed.
  virtual void allowAiming(bool allow) = 0;
  /// This frame's pointer vector from the on-screen look pad (the kit uses a tenth of it, times its sensitivity).
  virtual void setPointer(const glm::vec2& pointer) = 0;
  /// Sets both the current and the base look sensitivity.
  virtual void setSensitivity(float sensitivity) = 0;
  virtual float sensitivity() const = 0;
};

/// Receives the player's remaining health after every hit (the game's level state implements it).
class HealthReceiver {
 public:
  virtual ~HealthReceiver() = default;
  /// Remaining hit points after a hit; 100 is full health.
  virtual void setPlayerHealth(float remainingHealth) = 0;

  /// The live receiver, or nullptr; the kit skips the report when there is none.
  static HealthReceiver* current() {
    Object* o = slot().get();
    return o ? dynamic_cast<HealthReceiver*>(o) : nullptr;
  }
  /// Registers the receiver (an Object that implements this interface); nullptr clears it.
  static void setCurrent(Object* receiver) { slot() = Ref<Object>(receiver); }

 private:
  static Ref<Object>& slot() {
    static Ref<Object> s;
    return s;
  }
};

/// Anything that takes hits: the player, the game's hit zones and enemies, the kit's props and targets.
/// A shot or blast serves every receiver on the nearest object (the struck one or an ancestor) that has
/// any, in the order they were added (Impacts::deliver); hits with a non-finite or non-positive amount
/// never arrive.
class HitReceiver {
 public:
  virtual ~HitReceiver() = default;
  /// Takes one hit.
  virtual void ApplyDamage(const KitHit& hit) = 0;
  /// An impact or blast nearby: the enemy becomes aware of the player.
  virtual void setAlerted() {}
};

/// Receives the kit's crosshair changes between resting on a usable item and not (the game's input bridge).
class PickupPromptReceiver {
 public:
  virtual ~PickupPromptReceiver() = default;
  /// Shows or hides the pick-up prompt with the item's display name.
  virtual void ShowPickUpControls(bool canShow, const std::string& itemInfo) = 0;
};

}  // namespace pd
