#pragma once
#include "engine/core/SceneObject.h"

namespace pd {

class Text;

/// The gun shop: gun 1 for 500 coins, gun 2 for 1000. A bought gun loses its lock and offers its select
/// button in place of its buy button, and the first purchase opens the way on.
class buyGuns : public Component {
  PD_COMPONENT(buyGuns)
 public:
  bool checkGunsBtns = false;  ///< the buy and select buttons must be brought up to date
  Ref<SceneObject> gunsbuy1Btn;
  Ref<SceneObject> gunsbuy2Btn;
  Ref<SceneObject> gunsbuy3Btn;
  Ref<SceneObject> gun1SelectBtn;
  Ref<SceneObject> gun2SelectBtn;
  Ref<SceneObject> gun3SelectBtn;
  Ref<SceneObject> NextButton;
  Ref<SceneObject> lookimg1;  ///< lock over gun 1
  Ref<SceneObject> lookimg2;  ///< lock over gun 2
  Ref<Text> moneyDisplay;

  /// Buys gun `any` (1 or 2) when the coins allow; anything else does nothing.
  void gunBuyButton(int any);

  void onStart() override;
  void onFrame() override;

 private:
  struct Gun {
    const char* boughtKey;
    int price;
    Ref<SceneObject> buyGuns::*buyButton;
    Ref<SceneObject> buyGuns::*selectButton;
    Ref<SceneObject> buyGuns::*lock;
  };
  static const Gun kGuns[2];
  static bool bought(const Gun& gun);
  void swapButtons(const Gun& gun);
};

}  // namespace pd
