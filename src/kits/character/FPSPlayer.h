#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/InputRecord.h"
#include "kits/character/KitSeams.h"

#include <memory>

namespace pd {

class CharacterBody;
class Collider;

/// The kit's first-person player, on the "FPS Player" root: a capsule walked through the level from the
/// input record (walk, sprint, crouch, jump, gravity, slopes and steps), hit points with a damage operation
/// that reports to the game's health receiver, death, restarting and bullet time.
class FPSPlayer : public Component, public KitPlayer, public HitReceiver {
  PD_COMPONENT(FPSPlayer)
 public:
  float health = 100;             ///< remaining hit points; 100 is full
  float maximumHitPoints = 100;
  float walkSpeed = 4.5f;         ///< metres per second
  float sprintSpeed = 7.5f;
  float crouchSpeed = 2.2f;
  float jumpSpeed = 5.5f;         ///< upward speed at take-off
  float gravity = 18.0f;          ///< metres per second squared
  float groundAcceleration = 14;  ///< how quickly the walk speed follows the stick on the ground
  float airAcceleration = 3;      ///< and in the air
  float standingHeight = 1.8f;
  float crouchingHeight = 1.1f;
  float capsuleRadius = 0.35f;
  float eyeBelowTop = 0.12f;      ///< the camera sits this far under the top of the capsule
  float bulletTimeScale = 0;      ///< game time scale during bullet time; 0 reads settings (0.25 unless set)
  float killHeight = -60;         ///< falling below this height kills the player
  float respawnDelay = 0;         ///< seconds after death before it restarts by itself; 0 waits for the game
  bool restartingFlag = false;    ///< set while the player is being reset
  std::string painSound = "hit";
  std::string deathSound = "death";
  Ref<SceneObject> cameraObject;  ///< the eye; when unset, "FPS Camera" or the first child (depth first) with a camera or a look

  // KitPlayer
  bool restarting() const override { return restartingFlag; }
  void setSlowMotionEffect(bool on) override { slowEffect_ = on; }
  bool bulletTimeActive() const override { return bulletTime_; }
  float hitPoints() const override { return health; }
  // HitReceiver: an enemy's shot, a blast, a blow.
  void ApplyDamage(const KitHit& hit) override;
  /// Driver and binding form: a hit of `amount` from nowhere in particular.
  void Hurt(float amount);

  /// Restores full health at the spawn pose; `restartingFlag` is set for a moment.
  void Restart();
  /// Binding form: heals by `amount` up to full.
  void Heal(float amount);

  bool dead() const { return dead_; }
  bool grounded() const { return grounded_; }
  bool crouching() const { return crouched_; }
  bool slowMotionEffect() const { return slowEffect_; }
  /// Horizontal speed now, metres per second.
  float speed() const;
  glm::vec3 velocity() const { return velocity_; }
  /// 1 just after a hit, falling to 0.
  float damageFlash() const { return flash_; }
  /// Direction the last hit came from, in world space (zero when unknown).
  glm::vec3 lastHitFrom() const { return lastHitFrom_; }
  /// The input of this frame (an empty record when the object has no source).
  const InputRecord& input() const;
  /// The eye object.
  SceneObject* eye() const;
  /// The player's body collider (what others' rays hit), or nullptr.
  Collider* bodyCollider() const;
  /// Stops the player's body and `other` from touching (a pickup lying where the player walks).
  void ignoreCollisionWith(Collider& other, bool ignore = true);
  /// The time scale bullet time uses.
  float slowScale() const;

  FPSPlayer();
  ~FPSPlayer() override;
  void onStart() override;
  void onEnabled() override;
  void onFrame() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  void makeBody(float height);
  void move(const InputRecord& in, float dt);
  void updateBulletTime(const InputRecord& in);
  void endBulletTime();
  void die();
  bool roomToStand() const;

  std::unique_ptr<CharacterBody> body_;
  std::vector<Ref<Collider>> ignored_;  // colliders the body passes through, kept across crouch rebuilds
  glm::vec3 velocity_{0};
  glm::vec3 spawnPosition_{0};
  glm::quat spawnRotation_{1, 0, 0, 0};
  float height_ = 1.8f;
  float eyeHeight_ = 1.68f;
  float flash_ = 0;
  glm::vec3 lastHitFrom_{0};
  bool grounded_ = false;
  bool crouched_ = false;
  bool sprinting_ = false;
  bool dead_ = false;
  bool jumpWasDown_ = false;
  bool bulletTime_ = false;
  bool slowEffect_ = false;
  double savedScale_ = 1;
  uint64_t restartRoutine_ = 0;
};

}  // namespace pd
