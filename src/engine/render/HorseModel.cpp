#include "engine/render/HorseModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace pd {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
}  // namespace

HorseModel::Gait HorseModel::gaitOf(const PoseInput& pose) {
  if (pose.run) return Gait::Run;
  if (pose.back) return Gait::Back;
  if (pose.turnLeft && !pose.turnRight) return Gait::TurnLeft;
  if (pose.turnRight && !pose.turnLeft) return Gait::TurnRight;
  std::string s(pose.state);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  if (has(s, "run") || has(s, "gallop") || has(s, "canter")) return Gait::Run;
  if (has(s, "back")) return Gait::Back;
  if (has(s, "left")) return Gait::TurnLeft;
  if (has(s, "right")) return Gait::TurnRight;
  if (has(s, "walk") || has(s, "trot")) return Gait::Walk;
  return Gait::Idle;
}

void HorseModel::build(const PoseInput& pose, const Look& look, std::vector<ModelPiece>& out) {
  Gait gait = gaitOf(pose);
  float time = std::isfinite(pose.time) ? pose.time : 0.0f;
  if (gait == Gait::Back) time = -time;  // the walk played backwards
  float cycle = time - std::floor(time);
  bool run = gait == Gait::Run, moving = gait != Gait::Idle;
  float swing = run ? 38.0f : moving ? 20.0f : 0.0f;
  // Leg phase offsets: a four-beat walk, and a gallop with the front and hind pairs half a stride apart.
  const float walkPhase[4] = {0.0f, 0.5f, 0.75f, 0.25f};  // front left, front right, hind left, hind right
  const float runPhase[4] = {0.0f, 0.12f, 0.5f, 0.62f};
  float rock = run ? std::sin(cycle * kTau) : 0.0f;
  float turn = gait == Gait::TurnLeft ? -1.0f : gait == Gait::TurnRight ? 1.0f : 0.0f;
  float breathe = gait == Gait::Idle ? std::sin(cycle * kTau) : 0.0f;
  const glm::vec4 hoof{0.12f, 0.10f, 0.09f, 1.0f};
  const glm::vec4 blanket{0.55f, 0.12f, 0.10f, 1.0f};

  ModelBuilder b(out);
  float lift = run ? 0.05f * std::abs(std::sin(cycle * kTau)) : 0.0f;
  b.push({0.0f, lift, 0.0f}, {4.0f * rock, 0.0f, -3.0f * turn});

  // Legs: the thigh swings from the body, the cannon bends back at the knee as it comes forward.
  const glm::vec3 hips[4] = {{-0.17f, 1.02f, 0.58f}, {0.17f, 1.02f, 0.58f}, {-0.17f, 1.04f, -0.6f}, {0.17f, 1.04f, -0.6f}};
  for (int leg = 0; leg < 4; ++leg) {
    float phase = (run ? runPhase : walkPhase)[leg];
    float s = std::sin((cycle + phase) * kTau), c = std::cos((cycle + phase) * kTau);
    bool front = leg < 2;
    float thigh = -swing * s;
    float knee = (front ? 1.0f : -1.0f) * (run ? 55.0f : 30.0f) * std::max(0.0f, c) * (moving ? 1.0f : 0.0f);
    b.push(hips[leg], {thigh, 0.0f, 0.0f});
    b.limb(0.5f, front ? 0.17f : 0.2f, look.coat);
    b.push({0.0f, -0.5f, 0.0f}, {knee, 0.0f, 0.0f});
    b.limb(0.46f, 0.1f, look.coat);
    b.box({0.0f, -0.49f, 0.01f}, {0.12f, 0.08f, 0.14f}, hoof);
    b.pop();
    b.pop();
  }

  // Barrel of the body with rounded chest and rump.
  b.box({0.0f, 1.22f, 0.0f}, {0.52f, 0.56f, 1.3f}, look.coat);
  b.sphere({0.0f, 1.24f, 0.62f}, 0.6f, look.coat, {0.9f, 1.0f, 0.8f});
  b.sphere({0.0f, 1.26f, -0.62f}, 0.62f, look.coat, {0.95f, 1.0f, 0.8f});
  b.box({0.0f, 1.52f, 0.02f}, {0.56f, 0.05f, 0.6f}, blanket);
  b.box({0.0f, 1.57f, 0.0f}, {0.4f, 0.1f, 0.44f}, look.saddle);
  b.box({0.0f, 1.63f, -0.17f}, {0.36f, 0.08f, 0.08f}, look.saddle);  // cantle

  // Neck and head turn into a turn and nod with the gallop.
  b.push({0.0f, 1.4f, 0.72f}, {35.0f + 8.0f * rock + 2.0f * breathe, 22.0f * turn, 0.0f});
  b.box({0.0f, 0.36f, 0.0f}, {0.26f, 0.78f, 0.34f}, look.coat);
  b.box({0.0f, 0.4f, -0.17f}, {0.08f, 0.8f, 0.08f}, look.mane);
  b.push({0.0f, 0.76f, 0.02f}, {10.0f, 8.0f * turn, 0.0f});
  b.box({0.0f, 0.0f, 0.25f}, {0.22f, 0.26f, 0.56f}, look.coat);
  b.box({0.0f, -0.02f, 0.52f}, {0.2f, 0.22f, 0.08f}, {0.2f, 0.14f, 0.1f, 1.0f});  // muzzle
  b.box({-0.07f, 0.17f, 0.02f}, {0.05f, 0.12f, 0.04f}, look.coat);  // ears
  b.box({0.07f, 0.17f, 0.02f}, {0.05f, 0.12f, 0.04f}, look.coat);
  b.pop();
  b.pop();

  // Tail streams out behind at a gallop.
  b.push({0.0f, 1.38f, -0.9f}, {run ? 60.0f : 20.0f + 5.0f * breathe, 6.0f * std::sin(cycle * kTau), 0.0f});
  b.box({0.0f, -0.3f, 0.0f}, {0.1f, 0.6f, 0.08f}, look.mane);
  b.pop();
  b.pop();
}

}  // namespace pd
