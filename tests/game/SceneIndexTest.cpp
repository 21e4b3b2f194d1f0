/*
 * Compares each scene index constant with the name found at that position in content/scenes.json.
 * Reordering the list, or adding or removing a scene, therefore needs the same change in the
 * constants and in the table here.
 */
#include "engine/core/Json.h"
#include "game/core/SceneIndex.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace pd {
namespace {

// The game loads scenes by build index; the list in content decides what each index is.
TEST(SceneIndex, EveryNamedIndexIsTheSceneOfThatNameInTheList) {
  const auto list = loadJsonFile(std::filesystem::path(PARADROP_SOURCE_DIR) / "content" / "scenes.json");
  ASSERT_TRUE(list.ok()) << list.error();
  const auto& scenes = (*list)["scenes"];
  const std::pair<int, const char*> named[] = {
      {sceneIndex::Loading, "Loading"},         {sceneIndex::Menu, "Menu"},
      {sceneIndex::CutScene, "CutScene"},       {sceneIndex::GamePlay, "GamePlay"},
      {sceneIndex::Loading1, "Loading 1"},      {sceneIndex::IntroImages, "Intro Images"},
      {sceneIndex::SkipOnly, "Skip Only"},      {sceneIndex::Classic, "Classic"},
      {sceneIndex::Range, "Range"},             {sceneIndex::Demo, "Demo"},
  };
  // Equal sizes make a scene that was added to the list without a constant fail too; the loop
  // alone would not notice it.
  ASSERT_EQ(scenes.size(), std::size(named));
  for (auto [index, name] : named) EXPECT_EQ(scenes[size_t(index)]["name"], name) << index;
}

}  // namespace
}  // namespace pd
