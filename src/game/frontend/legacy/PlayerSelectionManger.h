#pragma once
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class AudioSource;
class Text;

/// The player shop: shows one of the player models with its card, and sells the two players for coins.
class PlayerSelectionManger : public Component {
  PD_COMPONENT(PlayerSelectionManger)
 public:
  std::string selectPlayer;  ///< the button sound
  Ref<AudioSource> audi;     ///< looked up on this object when the shop starts
  Ref<Text> displayScore;
  std::vector<Ref<SceneObject>> buyButtons;  ///< 0 buys the first player, 1 the second
  std::vector<Ref<SceneObject>> playerInfo;  ///< one card per player
  std::vector<Ref<SceneObject>> players;     ///< one model per player
  static inline int playerNum = 0;           ///< the player last chosen

  /// Shows player `any` and its card, hiding the others.
  void PlayerSelection(int any);
  /// Buys the first player for 2000 coins (more than 2000 needed).
  void BuyButtonP1();
  /// Buys the second player for 5000 coins (more than 5000 needed).
  void BuyButtonP2();

  void onStart() override;

 private:
  void buy(int player, int price);
  void hideBought();
};

}  // namespace pd
