#include "engine/render/HumanoidModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/trigonometric.hpp>

namespace pd {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

bool has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
glm::vec4 shade(const glm::vec4& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Joint angles in degrees. Positive x turns a limb hanging down towards the back.
struct Angles {
  float bob = 0, lean = 0, twist = 0, head = 0;
  float hip[2] = {0, 0}, knee[2] = {0, 0};
  float shoulder[2] = {-50, -50}, shoulderIn[2] = {0, 0}, elbow[2] = {-40, -40};
  float rifleRaise = 0;  // 0 low ready, 1 at the shoulder
  float recoil = 0;
  float fall = 0;        // 0 standing, 1 lying on the back
  float prone = 0;       // 0 upright, 1 face down about the hips (a skydiver)
  float splay = 0;       // legs apart, degrees each side
};

void gait(Angles& a, bool run, float s, float c) {
  float swing = run ? 42.0f : 24.0f;
  a.hip[0] = -swing * s;
  a.hip[1] = swing * s;
  // The knee bends while its leg swings through, forwards.
  a.knee[0] = (run ? 70.0f : 35.0f) * std::max(0.0f, c);
  a.knee[1] = (run ? 70.0f : 35.0f) * std::max(0.0f, -c);
  a.bob = (run ? 0.06f : 0.025f) * std::abs(s);
  a.lean = run ? 14.0f : 3.0f;
  a.twist = (run ? 6.0f : 3.0f) * s;
}

void flinch(Angles& a, float time) {
  float k = std::sin(std::numbers::pi_v<float> * std::clamp(time, 0.0f, 1.0f));
  a.lean = -22.0f * k;
  a.head = -25.0f * k;
  a.hip[0] = a.hip[1] = 8.0f * k;
  a.shoulder[0] = a.shoulder[1] = -50.0f + 30.0f * k;
}

// Spread out face down: arms out and bent up, legs apart with the knees bent, fluttering in the wind.
void freeFall(Angles& a, float s, float c) {
  a.prone = 1;
  a.shoulder[0] = a.shoulder[1] = -95.0f + 4.0f * s;
  a.shoulderIn[0] = -70.0f;
  a.shoulderIn[1] = 70.0f;
  a.elbow[0] = a.elbow[1] = -70.0f;
  a.hip[0] = a.hip[1] = 10.0f;
  a.knee[0] = a.knee[1] = 55.0f + 5.0f * c;
  a.splay = 22.0f;
  a.head = -35.0f;
}

// Under a canopy: both hands up on the risers, legs hanging a little forward, a slow sway.
void hang(Angles& a, float s) {
  a.shoulder[0] = a.shoulder[1] = -165.0f;
  a.shoulderIn[0] = -12.0f;
  a.shoulderIn[1] = 12.0f;
  a.elbow[0] = a.elbow[1] = -25.0f;
  a.hip[0] = -18.0f + 3.0f * s;
  a.hip[1] = -10.0f - 3.0f * s;
  a.knee[0] = a.knee[1] = 20.0f;
  a.lean = 2.0f * s;
}

void fallDead(Angles& a, float time) {
  float t = std::clamp(time * 1.4f, 0.0f, 1.0f);
  a.fall = t * t * (3.0f - 2.0f * t);
  a.shoulder[0] = -50.0f - 125.0f * a.fall;  // arms flung out over the head
  a.shoulder[1] = -50.0f - 110.0f * a.fall;
  a.shoulderIn[0] = -25.0f * a.fall;
  a.shoulderIn[1] = 30.0f * a.fall;
  a.elbow[0] = a.elbow[1] = -40.0f * (1.0f - a.fall);
  a.knee[0] = 20.0f * a.fall;
  a.hip[0] = -10.0f * a.fall;
  a.head = -10.0f * a.fall;
}

Angles anglesFor(HumanoidModel::Motion motion, float time) {
  Angles a;
  float cycle = time - std::floor(time);
  float s = std::sin(cycle * kTau);
  float c = std::cos(cycle * kTau);
  switch (motion) {
    case HumanoidModel::Motion::Idle:
      a.bob = 0.008f * s;
      a.head = 2.0f * s;
      break;
    case HumanoidModel::Motion::Walk:
    case HumanoidModel::Motion::Run:
      gait(a, motion == HumanoidModel::Motion::Run, s, c);
      break;
    case HumanoidModel::Motion::Fire:
      a.rifleRaise = 1;
      a.recoil = std::max(0.0f, 1.0f - cycle * 6.0f);
      break;
    case HumanoidModel::Motion::Hit:
      flinch(a, time);
      break;
    case HumanoidModel::Motion::Ride:
      // Astride: thighs forward and apart, shins down along the horse's flanks, a little sway with the gait.
      a.hip[0] = a.hip[1] = -75.0f;
      a.knee[0] = a.knee[1] = 70.0f;
      a.lean = 6.0f + 3.0f * s;
      a.bob = 0.015f * std::abs(s);
      break;
    case HumanoidModel::Motion::Fall:
      freeFall(a, s, c);
      break;
    case HumanoidModel::Motion::Hang:
      hang(a, s);
      break;
    case HumanoidModel::Motion::Dead:
      fallDead(a, time);
      break;
  }
  return a;
}

// The body's proportions.
constexpr float kHipY = 0.94f, kUpperLeg = 0.44f, kLowerLeg = 0.42f;
constexpr float kShoulderY = 0.5f, kUpperArm = 0.29f, kForeArm = 0.27f;

// Legs hang from the hips.
void legs(ModelBuilder& b, const Angles& a, HumanoidModel::Motion motion, const glm::vec4& trousers) {
  const glm::vec4 boots{0.12f, 0.11f, 0.10f, 1.0f};
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -0.11f : 0.11f;
    float splay = motion == HumanoidModel::Motion::Ride ? (side == 0 ? -18.0f : 18.0f) : (side == 0 ? -a.splay : a.splay);
    b.push({x, kHipY, 0.0f}, {a.hip[side], 0.0f, splay});
    b.limb(kUpperLeg, 0.17f, trousers);
    b.push({0.0f, -kUpperLeg, 0.0f}, {a.knee[side], 0.0f, 0.0f});
    b.limb(kLowerLeg, 0.14f, trousers);
    b.box({0.0f, -kLowerLeg - 0.02f, 0.05f}, {0.13f, 0.1f, 0.27f}, boots);
    b.pop();
    b.pop();
  }
  b.box({0.0f, kHipY + 0.03f, 0.0f}, {0.36f, 0.18f, 0.22f}, trousers);
}

void head(ModelBuilder& b, const Angles& a, const HumanoidModel::Look& look) {
  b.push({0.0f, 0.58f, 0.0f}, {a.head, 0.0f, 0.0f});
  b.limb(0.0f, 0.11f, look.skin);  // neck
  b.sphere({0.0f, 0.12f, 0.0f}, 0.24f, look.skin, {0.9f, 1.05f, 1.0f});
  b.sphere({0.0f, 0.17f, -0.01f}, 0.27f, look.gear, {1.0f, 0.62f, 1.05f});  // helmet
  b.box({0.0f, 0.14f, 0.11f}, {0.16f, 0.035f, 0.03f}, {0.08f, 0.08f, 0.08f, 1.0f});  // goggles' band
  b.pop();
}

// Arms from the shoulders; raising the rifle swings both forwards to the line of sight.
void arms(ModelBuilder& b, const Angles& a, const HumanoidModel::Look& look) {
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -0.25f : 0.25f;
    float pitch = a.shoulder[side] - 35.0f * a.rifleRaise - 10.0f * a.recoil;
    float inward = a.shoulderIn[side] + (side == 0 ? 28.0f : -18.0f) * (a.fall < 0.5f ? 1.0f : 0.0f);
    b.push({x, kShoulderY, 0.0f}, {pitch, 0.0f, inward});
    b.limb(kUpperArm, 0.12f, look.uniform);
    b.push({0.0f, -kUpperArm, 0.0f}, {a.elbow[side] * (1.0f - 0.6f * a.rifleRaise), 0.0f, 0.0f});
    b.limb(kForeArm, 0.1f, look.uniform);
    b.sphere({0.0f, -kForeArm - 0.02f, 0.0f}, 0.1f, look.skin);
    b.pop();
    b.pop();
  }
}

// Low ready: across the chest pointing down and ahead. Raised: at the right shoulder along the sight line.
void rifle(ModelBuilder& b, const Angles& a) {
  const glm::vec4 metal{0.16f, 0.16f, 0.17f, 1.0f};
  const glm::vec4 wood{0.40f, 0.26f, 0.15f, 1.0f};
  float r = a.rifleRaise;
  glm::vec3 grip{0.06f + 0.04f * r, 0.28f + 0.18f * r, 0.32f - 0.02f * r - 0.06f * a.recoil};
  b.push(grip, {25.0f * (1.0f - r) - 4.0f * a.recoil, -20.0f * (1.0f - r), 0.0f});
  b.box({0.0f, 0.0f, 0.05f}, {0.06f, 0.1f, 0.5f}, metal);          // receiver
  b.box({0.0f, -0.03f, -0.3f}, {0.05f, 0.1f, 0.22f}, wood);        // stock
  b.box({0.0f, -0.1f, 0.1f}, {0.04f, 0.14f, 0.07f}, metal);        // magazine
  b.rodZ({0.0f, 0.02f, 0.42f}, 0.03f, 0.32f, metal);               // barrel
  b.pop();
}
}  // namespace

HumanoidModel::Motion HumanoidModel::motionOf(std::string_view state) {
  std::string s(state);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  if (has(s, "dead") || has(s, "death") || has(s, "die")) return Motion::Dead;
  if (has(s, "ride") || has(s, "riding") || has(s, "mount") || has(s, "sit")) return Motion::Ride;
  if (has(s, "hit")) return Motion::Hit;
  if (has(s, "fall") || has(s, "skydiv")) return Motion::Fall;
  if (has(s, "hang") || has(s, "canopy")) return Motion::Hang;
  if (has(s, "fire") || has(s, "shoot") || has(s, "attack") || has(s, "aim")) return Motion::Fire;
  if (has(s, "run") || has(s, "sprint")) return Motion::Run;
  if (has(s, "walk") || has(s, "move") || has(s, "locomotion")) return Motion::Walk;
  return Motion::Idle;
}

void HumanoidModel::build(const PoseInput& pose, const Look& look, std::vector<ModelPiece>& out) {
  Motion motion = motionOf(pose.state);
  Angles a = anglesFor(motion, std::isfinite(pose.time) ? pose.time : 0.0f);

  // Spread legs reach less far down: lower the hips so the lower foot stays on the ground.
  float reach = 0.0f;
  for (int side = 0; side < 2; ++side) {
    float h = glm::radians(a.hip[side]), k = glm::radians(a.hip[side] + a.knee[side]);
    reach = std::max(reach, kUpperLeg * std::cos(h) + kLowerLeg * std::cos(k));
  }
  if (motion == Motion::Ride) a.bob -= kHipY;  // the seat on the origin
  else if (motion != Motion::Fall && motion != Motion::Hang) a.bob -= (kUpperLeg + kLowerLeg - reach) * (1.0f - a.fall);

  ModelBuilder b(out);
  // Falling pivots about the heels, backwards; lying, the body rests a little above the ground.
  b.push({0.0f, 0.12f * a.fall, -0.12f * a.fall}, {-90.0f * a.fall, 0.0f, 0.0f});
  b.push({0.0f, a.bob, 0.0f});
  b.push({0.0f, kHipY, 0.0f}, {90.0f * a.prone, 0.0f, 0.0f});  // a skydiver turns face down about the hips
  b.push({0.0f, -kHipY, 0.0f});
  legs(b, a, motion, shade(look.uniform, 0.8f));

  // Upper body turns about the waist.
  b.push({0.0f, kHipY + 0.1f, 0.0f}, {a.lean, a.twist, 0.0f});
  b.box({0.0f, 0.26f, 0.0f}, {0.42f, 0.52f, 0.25f}, look.uniform);
  b.box({0.0f, 0.30f, 0.02f}, {0.44f, 0.34f, 0.27f}, look.gear);  // vest
  b.box({0.0f, 0.08f, 0.0f}, {0.40f, 0.06f, 0.26f}, look.gear);   // belt
  head(b, a, look);
  arms(b, a, look);
  if (look.rifle && a.fall < 0.5f && motion != Motion::Fall && motion != Motion::Hang) rifle(b, a);
  b.pop();  // upper body
  b.pop();  // prone pivot
  b.pop();  // prone
  b.pop();  // bob
  b.pop();  // fall
}

}  // namespace pd
