#pragma once
// A small main-menu scene built from JSON text: a five-level catalogue, the menu controller with every panel,
// a level grid of five buttons (and a last child that is not one), the store with its cards, and the
// rewarded-video controller on "AdsController" beside a probe of the advertising messages.
#include "GameFixture.h"

namespace pd {
class StoreUIManager;
class UIManager;
class VireoRewardedVideoCalling;
}  // namespace pd

namespace pd::test {

struct MenuSetup {
  bool withStore = true;
  /// An extra store card selling an item the store does not stock.
  bool unknownCard = false;
};

class MenuTest : public GameTest {
 protected:
  /// Loads the menu as build index 1 and runs its first frame.
  void startMenu(MenuSetup setup = {});
  UIManager& menu();
  StoreUIManager& store();
  VireoRewardedVideoCalling& videos();
  /// Opacity and input flags of a panel group at `path`.
  float opacity(const std::string& path);
  bool takesInput(const std::string& path);
  int activeScene();
};

/// The menu scene text.
nlohmann::json menuScene(const MenuSetup& setup);

}  // namespace pd::test
