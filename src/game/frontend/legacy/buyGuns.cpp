/*
 * Sells two guns for coins and remembers each purchase in the preference store. The store is the
 * source of truth: onStart rebuilds locks and buttons from it, and gunBuyButton writes to it. A
 * purchase opens the lock at once but leaves the button swap to onFrame, through checkGunsBtns.
 */
#include "game/frontend/legacy/buyGuns.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/frontend/legacy/LegacyScreen.h"

namespace pd {

PD_REGISTER(buyGuns) {
  r.PD_FIELD(buyGuns, checkGunsBtns)
      .PD_FIELD(buyGuns, gunsbuy1Btn)
      .PD_FIELD(buyGuns, gunsbuy2Btn)
      .PD_FIELD(buyGuns, gunsbuy3Btn)
      .PD_FIELD(buyGuns, gun1SelectBtn)
      .PD_FIELD(buyGuns, gun2SelectBtn)
      .PD_FIELD(buyGuns, gun3SelectBtn)
      .PD_FIELD(buyGuns, NextButton)
      .PD_FIELD(buyGuns, lookimg1)
      .PD_FIELD(buyGuns, lookimg2)
      .PD_FIELD(buyGuns, moneyDisplay)
      .op("gunBuyButton", &buyGuns::gunBuyButton);
}

// Each gun's own buttons, the same in the start step, every frame and a purchase.
const buyGuns::Gun buyGuns::kGuns[2] = {
    {"Gun1Bought", 500, &buyGuns::gunsbuy1Btn, &buyGuns::gun1SelectBtn, &buyGuns::lookimg1},
    {"Gun2Bought", 1000, &buyGuns::gunsbuy2Btn, &buyGuns::gun2SelectBtn, &buyGuns::lookimg2},
};

// A key holding anything but 1 counts as not bought.
bool buyGuns::bought(const Gun& gun) { return PrefsStore::instance().GetInt(gun.boughtKey) == 1; }

void buyGuns::swapButtons(const Gun& gun) {
  show(this->*gun.buyButton, false);
  show(this->*gun.selectButton, true);
}

void buyGuns::onStart() {
  checkGunsBtns = true;
  // One bought gun is enough to show NextButton; with none bought this loop changes nothing.
  for (const Gun& gun : kGuns) {
    if (!bought(gun)) continue;
    show(NextButton, true);
    show(this->*gun.lock, false);
    swapButtons(gun);
  }
}

void buyGuns::onFrame() {
  if (Text* t = moneyDisplay.get()) t->setText(std::to_string(legacy::coins()));
  if (!checkGunsBtns) return;
  for (const Gun& gun : kGuns)
    if (bought(gun)) swapButtons(gun);
  checkGunsBtns = false;
}

void buyGuns::gunBuyButton(int any) {
  if (any != 1 && any != 2) return;
  // Gun numbers start at 1 and the table at 0, so gun 2 reads kGuns[1] and costs 1000.
  const Gun& gun = kGuns[any - 1];
  // A gun is paid for once: buying it again (a stray call) costs nothing.
  if (bought(gun) || legacy::coins() < gun.price) return;
  // The price check lets an equal balance through: 500 coins buy gun 1 and leave 0.
  legacy::setCoins(legacy::coins() - gun.price);
  PrefsStore::instance().SetInt(gun.boughtKey, 1);
  log::debug("gun{} Bought {}", any, PrefsStore::instance().GetInt(gun.boughtKey));
  show(this->*gun.lock, false);
  show(NextButton, true);
  checkGunsBtns = true;
}

}  // namespace pd
