/*
 * Sends rounds, blasts, mines, barrels and a grenade through a small physical world and reads the
 * outcome from recording receivers. Tests that shoot call armed first, place their target straight
 * ahead of the eye or of the round's path, and work the trigger through the input record. The
 * others build a blast or a mine themselves and set it off at the origin. Expected ranges run to a
 * collider's surface, not its centre, so changing a zone's radius shifts the distances a test
 * relies on.
 */
#include "KitFixture.h"

#include "engine/physics/Rigidbody.h"
#include "kits/character/ExplosiveObject.h"
#include "kits/character/Grenade.h"
#include "kits/character/Impacts.h"
#include "kits/character/Mine.h"
#include "kits/character/ObjectPool.h"
#include "kits/character/PooledEffect.h"

namespace pd::test {
namespace {

class CombatTest : public KitTest {
 protected:
  /// A hit zone: a small sphere with a recording receiver.
  ZoneRecorder& zone(const std::string& name, glm::vec3 at, float radius = 0.1f, int layer = KitLayers::kCharacter,
                     SceneObject* parent = nullptr) {
    return sphere(name, at, radius, layer, parent).addComponent<ZoneRecorder>();
  }
  // The weapon has 30 rounds and neither spread nor recoil, so its shots fly straight along +z
  // from the eye. The floor and player must exist before the weapon is added, because addWeapon
  // hangs it under the player's weapon list.
  void armed(float damage) {
    floor();
    makePlayer();
    addWeapon(0, 1, true, damage);
    frames(2);
  }
  // Holds the trigger for one frame and releases it for the next, so each call is a fresh pull.
  void fireOnce() {
    input->record.fireHold = true;
    frames(1);
    input->record.fireHold = false;
    frames(1);
  }
};

TEST_F(CombatTest, AShotServesEveryReceiverOfTheStruckObjectInOrderWithAmountAttackerAndPoint) {
  armed(37);
  // A character zone and plain scenery on layer 0 must serve their receivers alike.
  for (const int layer : {KitLayers::kCharacter, 0}) {
    SCOPED_TRACE(layer);
    std::vector<std::string> order;
    SceneObject& enemy = world().create("Enemy");
    ZoneRecorder& onEnemy = enemy.addComponent<ZoneRecorder>();  // an ancestor: served only when the zone has none
    const glm::vec3 at = eye().position() + glm::vec3(0, 0, 12);
    ZoneRecorder& first = zone("Zone", at, 0.3f, layer, &enemy);
    ZoneRecorder& second = first.object().addComponent<ZoneRecorder>();
    first.name = "first";
    second.name = "second";
    first.order = second.order = &order;
    fireOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(second.hits.size(), 1u);
    const KitHit& h = second.hits[0];
    EXPECT_FLOAT_EQ(h.damage, 37);
    EXPECT_NEAR(h.direction.z, 1.0f, 1e-3f);
    EXPECT_NEAR(h.point.z, at.z - 0.3f, 1e-3f);  // on the sphere's near face
    EXPECT_EQ(h.attacker.get(), &player->object());
    EXPECT_TRUE(onEnemy.hits.empty());
    // The next pass puts its zone at the same spot, so this one has to be gone before that shot.
    world().destroy(&enemy);
    engine.advanceGameTime(0.2);  // past the weapon's fire rate
  }
  // Two passes of one round each: 30 - 2 = 28.
  EXPECT_EQ(weapons->current()->bulletsLeft, 28);
}

TEST_F(CombatTest, AHitWithANonFiniteOrNoAmountReachesNobody) {
  SceneObject& o = sphere("Zone", {0, 0, 0}, 0.3f, KitLayers::kCharacter);
  ZoneRecorder& z = o.addComponent<ZoneRecorder>();
  // NaN compares false with everything, so a bare "damage <= 0" test would let it through.
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY, 0.0f, -5.0f}) {
    KitHit h;
    h.damage = bad;
    EXPECT_FALSE(Impacts::deliver(o, h)) << bad;
  }
  EXPECT_TRUE(z.hits.empty());
  // A finite positive amount reaches the same receiver, which shows the refusals above came from
  // the amount alone.
  KitHit h;
  h.damage = 4;
  EXPECT_TRUE(Impacts::deliver(o, h));
  EXPECT_EQ(z.hits.size(), 1u);
}

TEST_F(CombatTest, AnImpactAlertsReceiversWithinTenOfItAndNoneBeyond) {
  armed(10);
  box("Wall", {0, 2, 20}, {30, 4, 1});  // the round strikes its face at z 19.5
  const glm::vec3 impact(0, eye().position().y, 19.5f);
  // Both zones stand 0.3 in front of the wall's face, so their 0.1 spheres are clear of it.
  ZoneRecorder& near = zone("Near", impact + glm::vec3(9.9f, 0, -0.3f));   // surface 9.8 away
  ZoneRecorder& far = zone("Far", impact + glm::vec3(-10.6f, 0, -0.3f));   // surface 10.5 away
  fireOnce();
  EXPECT_EQ(near.alerts, 1);
  EXPECT_EQ(far.alerts, 0);
  EXPECT_TRUE(near.hits.empty());
}

TEST_F(CombatTest, ImpactsTakeSparksAndMarksFromThePoolAndReuseThem) {
  armed(10);
  SceneObject& wall = box("Wall", {0, 2, 15}, {30, 4, 1});
  SceneObject& templates = world().create("Templates");
  // The originals stay under an inactive parent; the pool's copies are what the test counts.
  templates.setActive(false);
  SceneObject& spark = world().create("Spark", &templates);
  spark.addComponent<PooledEffect>().lifetime = 0.1f;
  SceneObject& mark = world().create("Mark", &templates);
  mark.addComponent<PooledEffect>().decal = true;
  mark.getComponent<PooledEffect>()->lifetime = 30;
  auto& pool = world().create("Pool").addComponent<ObjectPool>();
  pool.impactTemplate = Ref<SceneObject>(&spark);
  pool.markTemplate = Ref<SceneObject>(&mark);
  pool.perTemplate = 4;

  input->record.fireHold = true;
  engine.advanceGameTime(1.2);  // about ten rounds
  input->record.fireHold = false;
  // From 30 rounds, 21 or fewer left means at least nine were fired, more than twice the four
  // copies allowed for each template.
  EXPECT_LE(weapons->current()->bulletsLeft, 21);
  // Four sparks under the pool's root, four marks stuck to the wall: the oldest were reused.
  EXPECT_EQ(pool.root().childCount(), 4u);
  EXPECT_EQ(wall.childCount(), 4u);
  // Longer than a spark's life of 0.1 and far short of a mark's 30, so only the sparks end here.
  engine.advanceGameTime(0.3);
  for (auto* s : pool.root().children()) EXPECT_FALSE(s->activeSelf());  // sparks done and back
  EXPECT_EQ(pool.reclaimFrom(wall), 4);
  EXPECT_EQ(wall.childCount(), 0u);
  // The four sparks plus the four marks taken back off the wall.
  EXPECT_EQ(pool.root().childCount(), 8u);
}

class BlastTest : public CombatTest {};

TEST_F(BlastTest, AlertsToFiftyThenDamagesWithFalloffSparingWhatScenerySheilds) {
  ZoneRecorder& alertOnly = zone("Watcher", {48.9f, 0, 0});  // surface 48.8 away
  ZoneRecorder& tooFar = zone("Distant", {50.6f, 0, 0});     // surface 50.5 away
  ZoneRecorder& near = zone("Near", {2, 0, 0});              // surface 1.9 away
  ZoneRecorder& far = zone("Far", {0, 0, -5.1f});            // surface 5.0 away
  // Its surface is 4.9 away, well inside the radius of 8, so the box between z 2.25 and 2.75 is
  // what spares it. The Far zone, at about the same distance on the open side, is hurt.
  ZoneRecorder& covered = zone("Covered", {0, 0, 5});
  box("Cover", {0, 0, 2.5f}, {4, 4, 0.5f});

  // The position keeps its default; the distances above are measured from the origin.
  Blast b;
  b.radius = 8;
  b.damage = 100;
  const BlastReport report = Impacts::detonate(b);

  EXPECT_EQ(alertOnly.alerts, 1);
  EXPECT_TRUE(alertOnly.hits.empty());
  EXPECT_EQ(tooFar.alerts, 0);
  EXPECT_EQ(covered.alerts, 1);  // heard it, though sheltered
  EXPECT_TRUE(covered.hits.empty());
  ASSERT_EQ(near.hits.size(), 1u);
  ASSERT_EQ(far.hits.size(), 1u);
  // Damage falls in a straight line from full at the centre to nothing at the radius: 1.9 of 8
  // leaves 76.25, and 5.0 of 8 leaves 37.5.
  EXPECT_NEAR(near.hits[0].damage, 100 * (1 - 1.9f / 8), 0.01f);
  EXPECT_NEAR(far.hits[0].damage, 100 * (1 - 5.0f / 8), 0.01f);
  EXPECT_NEAR(near.hits[0].direction.x, 1, 1e-4f);
  EXPECT_NEAR(far.hits[0].direction.z, -1, 1e-4f);
  // Counts Near and Far; receivers that were merely alerted are left out.
  EXPECT_EQ(report.damaged, 2);
}

TEST_F(BlastTest, ReachesEveryColliderOfOneTargetInsideItEvenWhenOnePartCoversAnother) {
  SceneObject& enemy = world().create("Enemy");
  enemy.setPosition({-4, 0, 0});
  // Three parts in a row away from the blast: each would cover the next from a ray.
  ZoneRecorder& chest = zone("Chest", {-3, 0, 0}, 0.4f, KitLayers::kCharacter, &enemy);
  ZoneRecorder& back = zone("Back", {-4, 0, 0}, 0.4f, KitLayers::kCharacter, &enemy);
  ZoneRecorder& pack = zone("Pack", {-5, 0, 0}, 0.4f, KitLayers::kCharacter, &enemy);
  // Its surface is 8.5 away, past the radius of 8: hits on the enemy's other parts do not carry
  // over to it.
  ZoneRecorder& outside = zone("Boot", {-8.9f, 0, 0}, 0.4f, KitLayers::kCharacter, &enemy);
  Blast b;
  b.radius = 8;
  b.damage = 100;
  Impacts::detonate(b);
  EXPECT_EQ(chest.hits.size(), 1u);
  EXPECT_EQ(back.hits.size(), 1u);
  EXPECT_EQ(pack.hits.size(), 1u);
  EXPECT_TRUE(outside.hits.empty());
  ASSERT_FALSE(pack.hits.empty());
  // Each part is hurt by its own distance, with surfaces 2.6 and 4.6 away.
  EXPECT_GT(chest.hits[0].damage, pack.hits[0].damage);
}

TEST_F(BlastTest, AMineHitsEverythingWithinOneAndAHalfRadiiWithItsFixedDamage) {
  SceneObject& m = world().create("Mine");
  auto& mine = m.addComponent<Mine>();
  // One and a half radii make 3.0, which falls between the two zones' 2.7 and 3.3.
  mine.radius = 2;
  mine.damage = 90;
  mine.explosionSound.clear();
  box("Crate", {0, 0.2f, 1.5f}, {2, 2, 0.3f});  // a mine is no respecter of cover
  ZoneRecorder& behind = zone("Behind", {0, 0.2f, 2.8f});  // surface 2.7 away
  ZoneRecorder& beyond = zone("Beyond", {3.4f, 0.2f, 0});  // surface 3.3 away
  mine.Detonate();
  ASSERT_EQ(behind.hits.size(), 1u);
  EXPECT_FLOAT_EQ(behind.hits[0].damage, 90);
  EXPECT_TRUE(beyond.hits.empty());
  EXPECT_EQ(beyond.alerts, 1);
  // The mine removes itself when it goes off; the lookup by path comes after a frame has passed.
  frames(1);
  EXPECT_EQ(world().findPath("/Mine"), nullptr);
}

TEST_F(BlastTest, ThePlayerSteppingOnAMineSetsItOffAndIsHurt) {
  floor();
  makePlayer();
  SceneObject& m = world().create("Mine");
  m.setPosition({0, 0, 4});
  auto& trigger = m.addComponent<Collider>();
  trigger.shape = ShapeKind::Sphere;
  trigger.radius = 0.6f;
  trigger.isTrigger = true;
  trigger.rebuild();
  auto& mine = m.addComponent<Mine>();
  mine.damage = 40;
  mine.explosionSound.clear();
  frames(2);
  input->record.moveY = 1;
  engine.advanceGameTime(2);
  EXPECT_EQ(world().findPath("/Mine"), nullptr);
  // One hit of the mine's fixed 40 from 100. A second hit would leave 20.
  EXPECT_FLOAT_EQ(player->hitPoints(), 60);
}

TEST_F(BlastTest, ShotBarrelsGoOffAndSetEachOtherOff) {
  armed(25);
  auto barrel = [&](const std::string& name, glm::vec3 at) -> ExplosiveObject& {
    auto& e = box(name, at, {0.8f, 1.2f, 0.8f}).addComponent<ExplosiveObject>();
    // Below the weapon's 25, so a single round is enough.
    e.hitPoints = 20;
    e.explosionSound.clear();
    return e;
  };
  barrel("First", {0, eye().position().y, 10});
  // Its near side is at x 2.6, off the line of fire, so it takes the first barrel's blast to set
  // it off.
  barrel("Second", {3, eye().position().y, 10});
  ZoneRecorder& bystander = zone("Bystander", {6, eye().position().y, 10});
  fireOnce();
  engine.advanceGameTime(0.5);
  EXPECT_EQ(world().findPath("/First"), nullptr);
  EXPECT_EQ(world().findPath("/Second"), nullptr);
  EXPECT_GE(bystander.hits.size(), 1u);  // only the second barrel's blast reaches it
}

TEST_F(BlastTest, AThrownGrenadeFliesOutAndGoesOffOnItsFuse) {
  armed(10);
  SceneObject& templates = world().create("Templates");
  templates.setActive(false);
  SceneObject& g = world().create("Grenade", &templates);
  g.addComponent<Collider>().shape = ShapeKind::Sphere;
  g.getComponent<Collider>()->radius = 0.08f;
  g.addComponent<Rigidbody>().mass = 0.4f;
  auto& fuse = g.addComponent<Grenade>();
  fuse.fuse = 1.5f;
  fuse.explosionSound.clear();
  Weapon& nade = addWeapon(8, 99, true);
  // addWeapon put the grenade in slot 8, the last of the order. Taking it out leaves it reachable
  // through grenadeWeapon alone, not as a weapon to switch to.
  weapons->weaponOrder.pop_back();
  weapons->grenadeWeapon = Ref<Weapon>(&nade);
  nade.projectileTemplate = Ref<SceneObject>(&g);
  nade.ammo = 3;
  ZoneRecorder& target = zone("Target", {0, 0.3f, 9});

  input->record.grenadeHold = true;
  frames(1);
  input->record.grenadeHold = false;
  EXPECT_EQ(nade.ammo, 2);
  // Finds the grenade in flight by passing over the template's own component. Null means that none
  // was thrown or that it has gone off.
  auto thrown = [&] {
    for (auto* c : world().findComponents<Grenade>())
      if (c != &fuse) return c;
    return static_cast<Grenade*>(nullptr);
  };
  ASSERT_NE(thrown(), nullptr);
  frames(20);
  ASSERT_NE(thrown(), nullptr);
  EXPECT_GT(thrown()->object().position().z, 3.0f);
  EXPECT_TRUE(target.hits.empty());
  // The throw, the twenty frames and this second together stay short of the 1.5 fuse; the half
  // second further down carries it past.
  engine.advanceGameTime(1.0);
  ASSERT_NE(thrown(), nullptr);
  // Kept for the failure messages, since the grenade no longer exists once it has gone off.
  const glm::vec3 landed = thrown()->object().position();
  engine.advanceGameTime(0.5);
  EXPECT_EQ(thrown(), nullptr) << landed.x << " " << landed.y << " " << landed.z;
  EXPECT_EQ(target.hits.size(), 1u) << landed.x << " " << landed.y << " " << landed.z;
  EXPECT_EQ(target.alerts, 1);
}

}  // namespace
}  // namespace pd::test
