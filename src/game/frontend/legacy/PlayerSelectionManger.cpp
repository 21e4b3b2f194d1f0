#include "game/frontend/legacy/PlayerSelectionManger.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/frontend/legacy/LegacyScreen.h"

#include <algorithm>

namespace pd {

PD_REGISTER(PlayerSelectionManger) {
  r.PD_FIELD(PlayerSelectionManger, selectPlayer)
      .PD_FIELD(PlayerSelectionManger, audi)
      .PD_FIELD(PlayerSelectionManger, displayScore)
      .PD_FIELD(PlayerSelectionManger, buyButtons)
      .PD_FIELD(PlayerSelectionManger, playerInfo)
      .PD_FIELD(PlayerSelectionManger, players)
      .staticField("playerNum", &PlayerSelectionManger::playerNum)
      .op("PlayerSelection", &PlayerSelectionManger::PlayerSelection)
      .op("BuyButtonP1", &PlayerSelectionManger::BuyButtonP1)
      .op("BuyButtonP2", &PlayerSelectionManger::BuyButtonP2);
}

namespace {
int playersBought() { return pref::unlockPlayerNum.get(); }
}  // namespace

void PlayerSelectionManger::onStart() {
  audi = object().getComponent<AudioSource>();
  PlayerSelection(0);
  log::debug("unlockPlayerNum");
  hideBought();
  // Coins may have been spent in the gun shop before the shop first opens.
  if (Text* t = displayScore.get()) t->setText(std::to_string(legacy::coins()));
}

void PlayerSelectionManger::PlayerSelection(int any) {
  legacy::playSelect(audi.get(), selectPlayer);
  playerNum = any;
  for (size_t i = 0; i < players.size(); ++i) {
    const bool chosen = int(i) == any;
    if (i < playerInfo.size()) show(playerInfo[i], chosen);
    show(players[i], chosen);
  }
}

void PlayerSelectionManger::hideBought() {
  // The second player covers the first, as the count says: buying it takes both buy buttons away.
  const int bought = playersBought();
  for (size_t i = 0; i < buyButtons.size() && int(i) < bought; ++i) show(buyButtons[i], false);
}

void PlayerSelectionManger::BuyButtonP1() { buy(1, 2000); }
void PlayerSelectionManger::BuyButtonP2() { buy(2, 5000); }

void PlayerSelectionManger::buy(int player, int price) {
  legacy::playSelect(audi.get(), selectPlayer);
  // The count only grows: a player already paid for (or covered by a later one) is not sold again.
  if (playersBought() >= player || legacy::coins() <= price) return;
  pref::unlockPlayerNum.set(std::max(playersBought(), player));
  legacy::setCoins(legacy::coins() - price);
  hideBought();
  if (Text* t = displayScore.get()) t->setText(std::to_string(legacy::coins()));
}

}  // namespace pd
