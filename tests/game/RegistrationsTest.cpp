#include "engine/core/Registry.h"

#include <gtest/gtest.h>

namespace pd::test {
namespace {

// Every component type of the game, the kits and the engine, registered as the app links them: no name is
// taken twice, and a type deriving from another registered type declares it (`r.base<B>()`), since scene
// references typed with the base are checked through that declaration.
TEST(RegistrationsTest, NamesAreUniqueAndEveryDerivedTypeDeclaresItsBase) {
  EXPECT_TRUE(Registry::problems().empty()) << Registry::problems().front();
  const auto types = Registry::all();
  for (const TypeInfo* type : types) {
    const std::unique_ptr<Component> instance = type->factory();
    for (const TypeInfo* other : types) {
      if (other == type) continue;
      EXPECT_EQ(other->isInstance(*instance), other->isBaseOf(*type))
          << type->name << " derives from " << other->name << " without r.base<" << other->name << ">()";
    }
  }
}

}  // namespace
}  // namespace pd::test
