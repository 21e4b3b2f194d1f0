#pragma once
#include "engine/physics/Physics.h"
#include "kits/character/KitSeams.h"

#include <string>

namespace pd {

/// Settings of one detonation.
struct Blast {
  glm::vec3 center{0};
  float radius = 8;            ///< colliders touching this sphere are damaged
  float damage = 150;          ///< at the centre
  bool falloff = true;         ///< damage shrinks linearly to 0 at the radius (mines: off)
  bool shielded = true;        ///< geometry between the centre and a collider protects it (mines: off)
  float force = 12;            ///< push given to simulated bodies at the centre, metres per second
  Ref<SceneObject> attacker;   ///< who set it off
  const SceneObject* source = nullptr;  ///< the exploding object itself, never its own shield or target
};

/// What a detonation did, for effects and tests.
struct BlastReport {
  int alerted = 0;   ///< receivers told of the blast
  int damaged = 0;   ///< colliders and kit targets damaged
};

/// How the kit's shots, impacts and blasts reach the world: the kit's own damage components first, then
/// the game's hit receivers on character colliders, alerts around every impact and blast.
class Impacts {
 public:
  /// Alert reach of a bullet striking a surface.
  static constexpr float kImpactAlertRadius = 10.0f;
  /// Alert reach of a detonation.
  static constexpr float kBlastAlertRadius = 50.0f;

  /// Fires one ray from `origin` along `direction`, skipping `shooter`; serves what it strikes, alerts
  /// around the impact and leaves the impact effects. Returns whether it struck anything; `hurt` (when
  /// given) tells whether that was something that takes damage.
  static bool shoot(const glm::vec3& origin, const glm::vec3& direction, float range, const KitHit& hit,
                    const SceneObject* shooter, RaycastHit& out, bool* hurt = nullptr);
  /// The one way a hit is dealt: every hit receiver on the nearest object, from `struck` upwards, that has
  /// any, in the order they were added. A non-finite or non-positive amount reaches nobody. Returns
  /// whether anything took it.
  static bool deliver(SceneObject& struck, const KitHit& hit);
  /// Serves a strike on a collider (deliver) and pushes a simulated body that is not a character. True if
  /// anything took damage.
  static bool strike(const RaycastHit& at, const KitHit& hit);
  /// Tells every hit receiver with a character-layer collider within `radius` of `point`, each once.
  /// Returns how many.
  static int alertAround(const glm::vec3& point, float radius);
  /// An impact on a surface: the alert around it and a pooled spark and bullet mark.
  static void impact(const RaycastHit& at, const glm::vec3& direction);
  /// A detonation: alerts within 50 first, then damages every collider the blast reaches.
  static BlastReport detonate(const Blast& blast);
  /// A blast with its bang and flash, after which its source object (grenade, barrel, mine) is removed.
  static void explode(const Blast& blast, const std::string& sound, const SceneObject* effectTemplate);
  /// Shows a pooled copy of an effect template (a blast's flash) at a point; nothing without a pool.
  static void effect(const SceneObject* effectTemplate, const glm::vec3& at);
  /// Point of a collider's bounds nearest to `p`.
  static glm::vec3 nearestPoint(const Collider& c, const glm::vec3& p);
};

}  // namespace pd
