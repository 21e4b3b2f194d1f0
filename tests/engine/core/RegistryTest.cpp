#include "CoreFixture.h"
#include "engine/core/Registry.h"

namespace pd::test {
namespace {

// A door and a sliding door that says it is one, so a field typed for doors accepts it.
class Door : public Component {
  PD_COMPONENT(Door)
 public:
  float speed = 1.0f;
  bool open = false;
  void Open() { open = true; }
};
class SlidingDoor : public Door {
  PD_COMPONENT(SlidingDoor)
 public:
  float travel = 2.0f;
};
class DoorBell : public Component {
  PD_COMPONENT(DoorBell)
 public:
  Ref<Door> door;
};

PD_REGISTER(Door) { r.PD_FIELD(Door, speed).op("Open", &Door::Open); }
PD_REGISTER(SlidingDoor) { r.base<Door>().PD_FIELD(SlidingDoor, travel); }
PD_REGISTER(DoorBell) { r.PD_FIELD(DoorBell, door); }

TEST_F(CoreTest, ADerivedTypeNamesItsBaseAndInheritsItsFieldsAndOperations) {
  const TypeInfo& sliding = SlidingDoor::staticType();
  EXPECT_EQ(sliding.parent, &Door::staticType());
  EXPECT_TRUE(Door::staticType().isBaseOf(sliding));
  EXPECT_FALSE(sliding.isBaseOf(Door::staticType()));
  EXPECT_FALSE(DoorBell::staticType().isBaseOf(sliding));
  ASSERT_NE(sliding.field("speed"), nullptr);  // the name comes from the member
  ASSERT_NE(sliding.field("travel"), nullptr);
  ASSERT_NE(sliding.op("Open"), nullptr);

  // A reference typed for doors is satisfied by a sliding door when the scene is checked.
  EXPECT_THAT(load(R"({"name": "Hall", "objects": [
      {"name": "Gate", "components": [{"type": "SlidingDoor", "fields": {"speed": 3, "travel": 4}}]},
      {"name": "Bell", "components": [{"type": "DoorBell", "fields": {"door": "/Gate"}}]}]})"),
              ::testing::IsEmpty());
  auto* gate = at("/Gate")->getComponent<SlidingDoor>();
  EXPECT_EQ(gate->speed, 3.0f);
  EXPECT_EQ(at("/Bell")->getComponent<DoorBell>()->door.get(), gate);
}

class Impostor : public Component {
 public:
  const TypeInfo& type() const override { return *info; }
  static const TypeInfo* info;
};
const TypeInfo* Impostor::info = nullptr;

TEST(RegistryTest, ASecondTypeUnderATakenNameIsRefusedAndReported) {
  const size_t before = Registry::problems().size();
  Impostor::info = &Registry::define<Impostor>("Door", [](Registrar<Impostor>&) {});
  ASSERT_EQ(Registry::problems().size(), before + 1);
  EXPECT_THAT(Registry::problems().back(), ::testing::HasSubstr("\"Door\""));
  // The name still finds the first type, with its fields, untouched by the second registration.
  EXPECT_EQ(Registry::find("Door"), &Door::staticType());
  EXPECT_NE(Registry::find("Door")->field("speed"), nullptr);
  EXPECT_NE(Impostor::info, &Door::staticType());
}

}  // namespace
}  // namespace pd::test
