#include "game/frontend/legacy/buyGuns.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/frontend/legacy/LegacyScreen.h"

namespace pd {

PD_REGISTER(buyGuns) {
  r.field("checkGunsBtns", &buyGuns::checkGunsBtns)
      .field("gunsbuy1Btn", &buyGuns::gunsbuy1Btn)
      .field("gunsbuy2Btn", &buyGuns::gunsbuy2Btn)
      .field("gunsbuy3Btn", &buyGuns::gunsbuy3Btn)
      .field("gun1SelectBtn", &buyGuns::gun1SelectBtn)
      .field("gun2SelectBtn", &buyGuns::gun2SelectBtn)
      .field("gun3SelectBtn", &buyGuns::gun3SelectBtn)
      .field("NextButton", &buyGuns::NextButton)
      .field("lookimg1", &buyGuns::lookimg1)
      .field("lookimg2", &buyGuns::lookimg2)
      .field("moneyDisplay", &buyGuns::moneyDisplay)
      .op("gunBuyButton", &buyGuns::gunBuyButton);
}

// Each gun's own buttons, the same in the start step, every frame and a purchase.
const buyGuns::Gun buyGuns::kGuns[2] = {
    {"Gun1Bought", 500, &buyGuns::gunsbuy1Btn, &buyGuns::gun1SelectBtn, &buyGuns::lookimg1},
    {"Gun2Bought", 1000, &buyGuns::gunsbuy2Btn, &buyGuns::gun2SelectBtn, &buyGuns::lookimg2},
};

bool buyGuns::bought(const Gun& gun) { return PrefsStore::instance().GetInt(gun.boughtKey) == 1; }

void buyGuns::swapButtons(const Gun& gun) {
  show(this->*gun.buyButton, false);
  show(this->*gun.selectButton, true);
}

void buyGuns::onStart() {
  checkGunsBtns = true;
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
  const Gun& gun = kGuns[any - 1];
  // A gun is paid for once: buying it again (a stray call) costs nothing.
  if (bought(gun) || legacy::coins() < gun.price) return;
  legacy::setCoins(legacy::coins() - gun.price);
  PrefsStore::instance().SetInt(gun.boughtKey, 1);
  log::debug("gun{} Bought {}", any, PrefsStore::instance().GetInt(gun.boughtKey));
  show(this->*gun.lock, false);
  show(NextButton, true);
  checkGunsBtns = true;
}

}  // namespace pd
