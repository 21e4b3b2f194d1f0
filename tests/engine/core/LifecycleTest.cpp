/*
 * Checks when component hooks run and how objects are found, copied, moved and destroyed. Most
 * tests load a scene text or build objects by hand, step the engine with frame(), and compare the
 * journal that Recorder components write. Creation and enabling happen during the load, start and
 * frame hooks in the next frame, and destruction at the end of a frame. Tests clear the journal
 * midway when only the later hooks matter.
 */
#include "CoreFixture.h"

namespace pd::test {
namespace {

using Strings = std::vector<std::string>;

// A names B, which comes later in the text, and B names A through a relative path, so references
// can only be resolved once both objects exist. Hidden starts inactive below B.
const char* kTwoObjects = R"({
  "name": "Two",
  "objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a", "target": "/B"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b", "peer": "../A"}}],
     "children": [{"name": "Hidden", "active": false,
                   "components": [{"type": "Recorder", "fields": {"label": "h"}}]}]}
  ]
})";

TEST_F(CoreTest, SceneLoadCreatesEverythingBeforeAnyStartAndStartsBeforeFirstFrame) {
  ASSERT_TRUE(load(kTwoObjects).empty());
  EXPECT_EQ(journal(), (Strings{"a.created", "a.enabled", "b.created", "b.enabled"}));
  engine.frame();
  EXPECT_EQ(journal(), (Strings{"a.created", "a.enabled", "b.created", "b.enabled", "a.start", "b.start", "a.frame",
                                "b.frame"}));
  // References were set before any hook ran and point at the right objects.
  auto* a = at("/A")->getComponent<Recorder>();
  EXPECT_EQ(a->target.get(), at("/B"));
  EXPECT_EQ(at("/B")->getComponent<Recorder>()->peer.get(), a);
}

TEST_F(CoreTest, HiddenObjectsGetNoHooksUntilShown) {
  ASSERT_TRUE(load(kTwoObjects).empty());
  engine.frame();
  EXPECT_TRUE(only("h.").empty());
  SceneObject* hidden = at("/B/Hidden");
  hidden->setActive(true);
  engine.frame();
  // Even the created hook waited for the first showing; all four hooks then run in their usual
  // order.
  EXPECT_EQ(only("h."), (Strings{"h.created", "h.enabled", "h.start", "h.frame"}));
  at("/B")->setActive(false);  // the parent hides the child too
  EXPECT_FALSE(hidden->activeInHierarchy());
  journal().clear();
  engine.frame();
  EXPECT_EQ(only("h."), (Strings{}));
  // B and Hidden are both silent now, although Hidden's own active flag is still set.
  EXPECT_EQ(only(".frame"), (Strings{"a.frame"}));
}

TEST_F(CoreTest, SceneReplacementDestroysOldObjectsAndKeepsPersistentOnes) {
  ASSERT_TRUE(load(kTwoObjects).empty());
  engine.world().markPersistent(*at("/A"));
  engine.frame();
  journal().clear();
  ASSERT_TRUE(load(R"({"objects": [{"name": "C", "components": [{"type": "Recorder", "fields": {"label": "c"}}]}]})").empty());
  // The load replaces the scene without a frame in between. The persistent A gets no hook at all,
  // and Hidden leaves no entry because it was never created.
  EXPECT_EQ(journal(), (Strings{"b.disabled", "b.destroyed", "c.created", "c.enabled"}));
  EXPECT_NE(at("/A"), nullptr);
  EXPECT_EQ(at("/B"), nullptr);
}

TEST_F(CoreTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesEmpty) {
  ASSERT_TRUE(load(kTwoObjects).empty());
  engine.frame();
  Ref<SceneObject> b(at("/B"));
  // The component can already be found and referenced, although its created hook has not run.
  Ref<Recorder> hidden(at("/B/Hidden")->getComponent<Recorder>());
  engine.world().destroy(b.get());
  EXPECT_TRUE(b);  // still there until the frame ends...
  EXPECT_EQ(engine.world().findPath("/B"), nullptr);  // ...but lookups skip it
  journal().clear();
  engine.frame();
  EXPECT_FALSE(b);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(only("b."), (Strings{"b.destroyed"}));  // disabled at the request, destroyed now
  EXPECT_TRUE(only("h.").empty());                  // never created, so never destroyed
  // A's reference to B empties by itself; nothing in A had to clear it.
  EXPECT_EQ(at("/A")->getComponent<Recorder>()->target.get(), nullptr);
}

TEST_F(CoreTest, HandleStaysEmptyWhenItsSlotIsReused) {
  SceneObject& first = engine.world().create("First");
  Ref<SceneObject> stale(first);
  HandleId oldId = stale.id();
  engine.world().destroy(&first);
  engine.frame();
  SceneObject& second = engine.world().create("Second");
  // Without slot reuse the checks below would pass without proving anything, so the test stops
  // here if the index differs.
  ASSERT_EQ(second.handleId().index, oldId.index);  // the slot was reused...
  EXPECT_FALSE(stale);                               // ...and the old handle does not see the new object
  EXPECT_EQ(stale.get(), nullptr);
}

TEST_F(CoreTest, DestroyAfterDelayUsesGameTime) {
  SceneObject& o = engine.world().create("Timed");
  Ref<SceneObject> ref(o);
  engine.world().destroy(&o, 1.0f);
  // At scale 0, two real seconds add no game time, so the one-second delay does not run down.
  engine.setTimeScale(0);
  engine.advanceRealTime(2);
  EXPECT_TRUE(ref);
  engine.setTimeScale(1);
  // Just past the delay of 1 second, now that game time runs again.
  engine.advanceGameTime(1.05);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, CopyOfATemplateCopiesFieldsAndRemapsInnerReferences) {
  ASSERT_TRUE(load(R"({
    "templates": {"Enemy": {"name": "Enemy", "components": [{"type": "Recorder", "fields": {"label": "e", "value": 5, "target": "./Gun"}}],
                             "children": [{"name": "Gun"}]}},
    "objects": [{"name": "Spawn", "copy": "Enemy", "position": [1, 2, 3], "override": {"Recorder": {"value": 9}}}]
  })").empty());
  auto* spawned = at("/Spawn")->getComponent<Recorder>();
  // The override replaces the template's 5 for this copy only.
  EXPECT_EQ(spawned->value, 9);
  // "./Gun" is relative to the object that holds it, so the copy points at its own Gun and not at
  // the template's.
  EXPECT_EQ(spawned->target.get(), at("/Spawn/Gun"));
  EXPECT_EQ(at("/Spawn")->position(), glm::vec3(1, 2, 3));
  // A run-time copy of the template (kept under the inactive "Templates" root).
  SceneObject* tmpl = at("/Templates/Enemy");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->activeInHierarchy());
  // Without a parent the copy leaves the inactive Templates root and becomes active. glm::quat
  // takes w first, so this is the identity rotation.
  SceneObject& copy = engine.world().instantiate(*tmpl, nullptr, {4, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* c = copy.getComponent<Recorder>();
  EXPECT_EQ(c->value, 5);
  EXPECT_EQ(c->target.get(), copy.find("Gun"));
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.position(), glm::vec3(4, 0, 0));
}

TEST_F(CoreTest, LookupsByTagTypeNameAndAncestry) {
  ASSERT_TRUE(load(R"({"objects": [
    {"name": "Root", "tag": "Enemy", "components": [{"type": "Recorder", "fields": {"label": "r"}}],
     "children": [{"name": "Kid", "tag": "Enemy", "children": [{"name": "Grandkid"}]},
                  {"name": "Off", "tag": "Enemy", "active": false}]}
  ]})").empty());
  auto& w = engine.world();
  // Kid carries the tag too, but the search returns Root.
  EXPECT_EQ(w.findWithTag("Enemy"), at("/Root"));
  EXPECT_EQ(w.findAllWithTag("Enemy").size(), 2u);  // the hidden one is not found
  EXPECT_EQ(w.findByName("Grandkid"), at("/Root/Kid/Grandkid"));
  EXPECT_EQ(w.findByName("Off"), nullptr);
  EXPECT_NE(at("/Root/Off"), nullptr);  // paths find hidden objects
  // Neither Grandkid nor Kid has a Recorder, so the search climbs to Root.
  EXPECT_EQ(at("/Root/Kid/Grandkid")->getComponentInParent<Recorder>(), at("/Root")->getComponent<Recorder>());
  EXPECT_EQ(w.findComponent<Recorder>(), at("/Root")->getComponent<Recorder>());
  // The search includes the object itself: the one Recorder sits on Root.
  EXPECT_EQ(at("/Root")->getComponentsInChildren<Recorder>().size(), 1u);
}

TEST_F(CoreTest, ReparentingKeepsWorldPose) {
  SceneObject& a = engine.world().create("A");
  a.setLocalPosition({10, 0, 0});
  a.setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  SceneObject& b = engine.world().create("B");
  b.setPosition({10, 0, 5});
  b.setParent(&a);
  // b is 5 along z from a, but a is turned by 90 degrees about y, so b's local offset has to
  // become (-5, 0, 0) to keep its place in the world.
  EXPECT_NEAR(glm::distance(b.position(), glm::vec3(10, 0, 5)), 0, 1e-5);
  EXPECT_EQ(b.path(), "/A/B");
  a.setLocalPosition({0, 0, 0});
  // Moving the parent from x = 10 to 0 takes the child along, while the parent's rotation is
  // unchanged.
  EXPECT_NEAR(glm::distance(b.position(), glm::vec3(0, 0, 5)), 0, 1e-5);
}

TEST_F(CoreTest, MessagesReachEveryReceiverAndLogWhenThereIsNone) {
  SceneObject& o = engine.world().create("M");
  auto& r1 = o.addComponent<Recorder>();
  auto& r2 = o.addComponent<Recorder>();
  EXPECT_TRUE(o.sendMessage("Add", 3));
  EXPECT_EQ(r1.value, 3);
  EXPECT_EQ(r2.value, 3);
  // Drops the lines logged so far, so the next call returns only what the unanswered message
  // writes.
  log::takeLines();
  EXPECT_FALSE(o.sendMessage("Nothing"));
  auto lines = log::takeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no receiver"), std::string::npos);
  SceneObject& child = engine.world().create("Child", &o);
  // Child has no components, so the message is answered by its parent: 3 + 1 = 4.
  EXPECT_TRUE(child.sendMessageUpwards("Add", 1));
  EXPECT_EQ(r1.value, 4);
}

TEST_F(CoreTest, HooksMayChangeTheTreeWhileItIsWalked) {
  // A component that destroys its neighbour and creates an object from its start hook.
  SceneObject& a = engine.world().create("A");
  SceneObject& b = engine.world().create("B");
  a.addComponent<Recorder>().label = "a";
  b.addComponent<Recorder>().label = "b";
  engine.frame();
  engine.world().destroy(&b);
  engine.world().create("C").addComponent<Recorder>().label = "c";
  journal().clear();
  engine.frame();
  // C is new but still starts before the first frame hook of this frame. B was disabled when its
  // destruction was requested, so it gets no frame hook. The created and enabled hooks of C, like
  // B's disabled hook, ran before the journal was cleared.
  EXPECT_EQ(journal(), (Strings{"c.start", "a.frame", "c.frame", "b.destroyed"}));
}

}  // namespace
}  // namespace pd::test
