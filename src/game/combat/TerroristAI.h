#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "kits/character/KitSeams.h"

#include <string>
#include <vector>

namespace pd {

class Animator;
class AudioSource;
class GameplayController;
class NavMeshAgent;

/// What a terrorist does while it has not noticed the player.
enum class StartBehave { IDLE = 0, WALKER = 1 };
/// What a terrorist does once alerted.
enum class AlertBehave { WAYPOINTS = 0, FOLLOWER = 1 };

/// An armed terrorist of a level layout. Every frame it stands, patrols its waypoints, runs, or stands and
/// fires at the player by ray; it takes hits from its hit zones, becomes alerted for good, dies once and
/// reports the death to the level's state, the head-up counters and the off-screen indicators.
class TerroristAI : public Component, public HitReceiver {
  PD_COMPONENT(TerroristAI)
 public:
  Ref<NavMeshAgent> agent;                 ///< moves it over the navigation mesh
  Ref<SceneObject> model;                  ///< the visible body, turned toward where it goes or aims
  Ref<SceneObject> muzzle;                 ///< origin of its shots; shown as the flash on a shot's frame
  Ref<Animator> animator;                  ///< "State_ID", the hit triggers and "Dead"
  Ref<SceneObject> wayPoints;              ///< its children, in order, are the patrol waypoints
  std::vector<Ref<SceneObject>> totalWaypoints;  ///< the waypoint objects, collected at start
  std::vector<glm::vec3> _totalWaypoints;  ///< their positions at start; all movement uses these
  bool CanFreez = false;                   ///< neither moves nor fires while set
  StartBehave _StartBehave = StartBehave::IDLE;
  AlertBehave _AlertBehave = AlertBehave::WAYPOINTS;
  bool isAlerted = false;                  ///< once set, never cleared
  bool canAlertOther = false;              ///< starts the level alerted
  bool isRandom = false;                   ///< next waypoint drawn at random
  int indexOfPosition = 0;                 ///< current waypoint
  float StayTime = 5;                      ///< seconds an unalerted walker waits at a waypoint
  float ShootingDistance = 5;              ///< a follower fires while the player is closer than this
  float ShootTime = 3;                     ///< seconds of firing before moving on
  float FireRate = 0.3f;                   ///< seconds between shots while the player is in the line of fire
  float Health = 100;
  bool isDead = false;
  Ref<SceneObject> PlayerTarget;           ///< the player; found on alert when not authored
  float StateID = 0;                       ///< locomotion blend: 0 idle, 1 walk, 2 run, 3 fire
  float speedOfchange = 2;                 ///< rate of the blend and of turning
  float walkSpeed = 1.5f;
  float runSpeed = 3.5f;
  float PlayerDamageApply = 3.5f;          ///< damage of one shot on the player
  std::string FireSound;                   ///< played once per shot
  std::vector<std::string> AlertDialogues; ///< one plays when it becomes alerted
  std::string DeathSound;                  ///< its cry as it falls, so a kill is heard as well as seen
  bool CanFire = false;                    ///< the fire step runs
  float _fireRateCounter = 0;
  float shootTimer = 0;
  float stayTimer = 0;
  glm::vec3 tempPose{0};                   ///< last spot picked near the player
  std::string hit;                         ///< last hit trigger sent to the animator
  RaycastHit OnHit;                        ///< what the last firing ray struck
  Ref<AudioSource> Audios;                 ///< its own sound emitter, looked up at start
  Ref<GameplayController> gameplayController;
  int deadCount = 0;
  float DetectDistance = 12;               ///< kept for older layouts; detection volumes alert now

  // Shared with the gameplay controller's head-up counters.
  static inline int Mykills = 0;          ///< terrorists killed in this level
  static inline bool giveReward = false;  ///< a death's reward is due on the head-up display

  /// Alerts it (once): an alert line, and a target and a spot near the player to head for.
  void setAlert();
  bool getAlert() const { return isAlerted; }
  /// One hit; `_dir` and the struck zone's tag are accepted and not used.
  void ApplyDamage(float _dmg, const glm::vec3& _dir, const std::string& _hittedOn);
  void ApplyDamage(const KitHit& h) override { ApplyDamage(h.damage, h.direction, ""); }
  void setAlerted() override { setAlert(); }
  /// Driver and binding form of a hit.
  void Hit(float damage) { ApplyDamage(damage, glm::vec3(0), ""); }
  bool canAlertOthers() const { return canAlertOther; }
  void setFreez(bool value) { CanFreez = value; }
  /// Asks the gameplay controller to refresh its head-up counters.
  void call();
  using Component::call;

  /// A point of the navigation mesh within `radius` of a random spot within `radius` of the player; when
  /// there is none it keeps the current destination.
  glm::vec3 getRandomPoint(float radius);
  void doIdle();
  void doWalk();
  void doRun();
  void doShoot(bool canShoot);

  void onStart() override;
  void onFrame() override;

 private:
  void OnDead(const glm::vec3& dir);
  Routine rewardOnEnimiDead();
  void fireStep(float dt);
  // The steps of a frame: the round over, the end of a hit reaction, then one of the three behaviours.
  static bool roundIsOver();
  void standDown();
  bool hitReactionEnding();
  void unalertedStep(float dt);
  void waypointRunnerStep(float dt);
  void followerStep(float dt);
  /// Sets off for the next waypoint; false when already heading there.
  bool headForNextWaypoint();
  void blend(float target, float dt);
  void halt();
  void move(float speed, float dt);
  void turnModel(const glm::vec3& direction, float dt);
  void nextWaypoint();
  glm::vec3 destination() const;
  void setDestination(const glm::vec3& p);
  float remaining() const;
  bool findPlayer();
  void headNearPlayer(float radius);
  glm::vec3 requested_{0};  // the last destination asked of the agent
  bool hasRequested_ = false;
};

}  // namespace pd

PD_ENUM(pd::StartBehave, "IDLE", "WALKER");
PD_ENUM(pd::AlertBehave, "WAYPOINTS", "FOLLOWER");
