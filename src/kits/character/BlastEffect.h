#pragma once
#include "engine/core/SceneObject.h"

#include <array>

namespace pd {

class MeshRenderer;

/// What a blast looks like, on the pooled effect shown where a grenade, barrel or mine goes off: a white
/// flash gone in a few frames, a fireball that swells and cools from yellow to dark red, smoke puffs that
/// rise and spread, sparks and debris flung out on arcs, a scorch left on the ground, and a jolt of the view
/// for a player near it. A score of simple meshes, most of them hidden after the first second, so a blast
/// stays cheap to draw on any renderer. The pattern turns with every blast, so two never look alike, and
/// takes nothing from the game's random numbers.
class BlastEffect : public Component {
  PD_COMPONENT(BlastEffect)
 public:
  float size = 1.6f;        ///< metres: the fireball's radius when it is fully grown
  float shakeReach = 22;    ///< metres within which the view shakes, hardest at the blast
  float scorchTime = 9;     ///< seconds the scorch and the debris lie on the ground

  static constexpr int kFireballs = 3;
  static constexpr int kPuffs = 5;
  static constexpr int kSparks = 6;
  static constexpr int kDebris = 4;

  /// Seconds since the blast (game time).
  float age() const { return age_; }
  /// Height of the ground under the blast, in the effect's own space (found on its first frame).
  float groundHeight() const { return ground_; }

  void onCreated() override;
  void onEnabled() override;
  void onFrame() override;

 private:
  struct Flung {
    MeshRenderer* mesh = nullptr;
    glm::vec3 velocity{0};
    glm::vec3 spin{0};
    bool landed = false;
  };
  MeshRenderer* piece(const char* name, const char* shape, glm::vec3 meshSize, glm::vec4 color, bool glow);
  void settle();
  void fling(Flung& f, float dt);

  MeshRenderer* flash_ = nullptr;
  MeshRenderer* scorch_ = nullptr;
  std::array<MeshRenderer*, kFireballs> fireballs_{};
  std::array<MeshRenderer*, kPuffs> puffs_{};
  std::array<Flung, kSparks> sparks_{};
  std::array<Flung, kDebris> debris_{};
  float age_ = 0;
  float ground_ = 0;
  float turn_ = 0;        // radians the pattern is turned for this blast
  bool settled_ = false;  // the first frame at the blast's place has run
};

}  // namespace pd
