#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

/// One weapon of the kit's weapon list, on its first-person model object: ownership, ammunition and how
/// it fires. Hitscan weapons cast rays from the eye; melee weapons swing a short one after a delay; a
/// weapon with a projectile template throws copies of it (the grenade weapon).
class Weapon : public Component {
  PD_COMPONENT(Weapon)
 public:
  std::string displayName;       ///< shown on the HUD and pick-up prompts
  int weaponNumber = 0;          ///< the number pickups and the game name this weapon by
  bool haveWeapon = false;       ///< owned (carried) now
  int bulletsLeft = 0;           ///< rounds in the magazine
  int ammo = 0;                  ///< rounds in reserve (grenades: grenades left)
  int maxAmmo = 120;             ///< most rounds the reserve holds
  int bulletsPerClip = 30;       ///< rounds a full magazine holds
  float meleeSwingDelay = 0;     ///< seconds from swing to blow; above 0 makes it a melee weapon
  bool droppable = true;         ///< can be dropped or swapped for a pickup
  bool addsToTotalWeaps = true;  ///< counts toward the number of weapons carried
  bool dropWillDupe = false;     ///< dropping it leaves a copy (it came from a pickup that stays)
  float damage = 25;             ///< per round or pellet
  float fireRate = 0.12f;        ///< seconds between shots
  float spread = 1.0f;           ///< degrees of random deviation from the aim (halved while aiming)
  float range = 300;             ///< metres a round reaches
  float reloadTime = 1.6f;       ///< seconds a reload takes
  int pellets = 1;               ///< rays per shot (shotguns fire several)
  bool automatic = true;         ///< keeps firing while fire is held
  float zoomFieldOfView = 45;    ///< field of view while aiming; 0 cannot aim
  bool scope = false;            ///< aiming shows the scope overlay instead of the model
  float sightHeight = 0;         ///< metres from the model's origin up to its sight line (0: the model only centres)
  float recoil = 0.8f;           ///< degrees the view kicks up per shot
  float throwSpeed = 16;         ///< projectile weapons: launch speed
  Ref<SceneObject> projectileTemplate;  ///< thrown copy (grenades)
  Ref<SceneObject> pickupTemplate;      ///< left in the world when the weapon is dropped
  Ref<SceneObject> muzzleFlash;         ///< shown by each shot (firearms); see MuzzleFlash
  std::string fireSound;
  std::string reloadSound = "reload";
  std::string emptySound = "empty_click";
  std::string hitSound;          ///< heard by the shooter when a shot hurts something (with the hit marker)

  bool isMelee() const { return meleeSwingDelay > 0; }
  bool isThrown() const { return projectileTemplate.get() != nullptr; }
  /// Whether a reload would add rounds to the magazine.
  bool canReload() const { return !isMelee() && !isThrown() && bulletsLeft < bulletsPerClip && ammo > 0; }
  /// Moves rounds from the reserve into the magazine.
  void finishReload();
  /// Gives the weapon with a full reserve and, when it was not carried yet, an empty magazine (the game's
  /// ownership grant).
  void Give();

  /// Fires once from `origin` along `aim`; `shooter` is skipped by the rays. Returns whether it fired.
  bool fire(const glm::vec3& origin, const glm::vec3& aim, SceneObject& shooter, bool aiming);

  /// Whether the last shot hurt something (for the HUD's hit mark).
  bool lastShotHurt() const { return hurt_; }
  /// Model animation state, driven by the weapon list.
  void animate(float dt, float bob, float lowered, float aimed);
  void onCreated() override;

 private:
  void throwProjectile(const glm::vec3& origin, const glm::vec3& aim, SceneObject& shooter);
  glm::vec3 rest_{0};
  glm::quat restTurn_{1, 0, 0, 0};
  float kick_ = 0;
  bool hurt_ = false;
  float bobPhase_ = 0;
};

}  // namespace pd
