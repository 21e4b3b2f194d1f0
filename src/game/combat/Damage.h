#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/KitSeams.h"

namespace pd {

class AudioSource;
class TerroristAI;

/// A hit zone on one body-part collider of a terrorist: the player's shots and blasts land here and become
/// damage on the terrorist (a zone tagged "Head" always deals 120), and nearby impacts alert it.
class Damage : public Component, public HitReceiver {
  PD_COMPONENT(Damage)
 public:
  Ref<TerroristAI> _parent;  ///< its terrorist: the one on the zone's root, else the scene's, else the nearest above
  Ref<AudioSource> HeadShot;  ///< played on every hit of a head zone

  /// Damage dealt by a head hit, whatever struck it.
  static constexpr float kHeadShotDamage = 120;

  /// One hit: its amount, travelling along its direction.
  void ApplyDamage(const KitHit& hit) override;
  /// A bullet landed or something blew up nearby: the terrorist becomes aware of the player.
  void setAlerted() override;
  /// Driver and binding form of a hit straight on.
  void Hit(float dmg);

  void onStart() override;
};

}  // namespace pd
