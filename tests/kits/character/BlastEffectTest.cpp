#include "KitFixture.h"

#include "engine/render/MeshRenderer.h"
#include "kits/character/BlastEffect.h"
#include "kits/character/Impacts.h"
#include "kits/character/ObjectPool.h"
#include "kits/character/PooledEffect.h"

namespace pd::test {
namespace {

class BlastEffectTest : public KitTest {
 protected:
  void SetUp() override {
    floor();
    SceneObject& templates = world().create("Templates");
    templates.setActive(false);
    blast = &world().create("Blast", &templates);
    blast->addComponent<BlastEffect>();
    auto& life = blast->addComponent<PooledEffect>();
    life.lifetime = 9;
    life.fadeTime = 0;
    pool = &world().create("Pool").addComponent<ObjectPool>();
    pool->perTemplate = 1;  // a second blast reuses the first one's copy
  }
  SceneObject* copy() { return pool->root().childCount() ? pool->root().children()[0] : nullptr; }
  /// How many of the copy's pieces called `name` show now.
  int showing(const std::string& name) {
    int n = 0;
    for (SceneObject* c : copy()->children()) n += c->name() == name && c->activeInHierarchy();
    return n;
  }
  SceneObject* blast = nullptr;
  ObjectPool* pool = nullptr;
};

TEST_F(BlastEffectTest, FlashesBurnsSmokesAndLeavesAScorchOnTheGroundThenGoesBackToThePool) {
  Impacts::effect(blast, {3, 1.2f, 4});
  frames(2);
  ASSERT_NE(copy(), nullptr);
  EXPECT_EQ(showing("Flash"), 1);
  EXPECT_EQ(showing("Fire"), BlastEffect::kFireballs);
  EXPECT_EQ(showing("Spark"), BlastEffect::kSparks);
  SceneObject* scorch = nullptr;
  for (SceneObject* c : copy()->children())
    if (c->name() == "Scorch") scorch = c;
  ASSERT_NE(scorch, nullptr);
  EXPECT_NEAR(scorch->position().y, 0.03f, 0.01f);  // on the floor, not in the air where the blast was

  engine.advanceGameTime(0.3);  // the flash lasts a few frames, the fire swells
  EXPECT_EQ(showing("Flash"), 0);
  EXPECT_EQ(showing("Fire"), BlastEffect::kFireballs);
  engine.advanceGameTime(0.7);  // the fire and the sparks are out, smoke rises
  EXPECT_EQ(showing("Fire"), 0);
  EXPECT_EQ(showing("Smoke"), BlastEffect::kPuffs);
  EXPECT_EQ(showing("Spark"), 0);
  engine.advanceGameTime(2.5);  // the smoke is gone, the debris lies round the scorch
  EXPECT_EQ(showing("Smoke"), 0);
  EXPECT_EQ(showing("Scorch"), 1);
  EXPECT_EQ(showing("Debris"), BlastEffect::kDebris);
  for (SceneObject* c : copy()->children())
    if (c->name() == "Debris") {
      EXPECT_NEAR(c->position().y, 0.04f, 0.01f);
    }
  engine.advanceGameTime(6);
  EXPECT_FALSE(copy()->activeSelf());

  // The same copy shown again plays from the start.
  Impacts::effect(blast, {-2, 0.2f, 0});
  frames(2);
  EXPECT_EQ(pool->root().childCount(), 1u);
  EXPECT_EQ(showing("Flash"), 1);
  EXPECT_EQ(showing("Debris"), BlastEffect::kDebris);
  EXPECT_LT(copy()->getComponent<BlastEffect>()->age(), 0.1f);
}

TEST_F(BlastEffectTest, ShakesTheViewOfAPlayerNearItAndNotOfOneFarOff) {
  makePlayer({0, 0, 0});
  frames(2);
  for (const float away : {4.0f, 40.0f}) {
    SCOPED_TRACE(away);
    const glm::quat before = eye().rotation();
    Impacts::effect(blast, {0, 0.2f, away});
    frames(3);
    if (away < 10) {
      EXPECT_GT(look->shaking(), 0.5f);
      EXPECT_LT(std::abs(glm::dot(eye().rotation(), before)), 0.99999f);
    } else {
      EXPECT_EQ(look->shaking(), 0.0f);
    }
    engine.advanceGameTime(1.0);
    EXPECT_EQ(look->shaking(), 0.0f);  // over in well under a second
    EXPECT_NEAR(std::abs(glm::dot(eye().rotation(), before)), 1.0f, 1e-5f);  // and the aim is where it was
    engine.advanceGameTime(9);
  }
}

}  // namespace
}  // namespace pd::test
