#pragma once
#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace pd {

/// One weapon card of the store: what it shows, its price in game cash and the item it sells.
struct Purchaseables {
  std::string name = "HK MP5";
  std::string details = "Powerfull gun with high accuracy & damage";
  int LocalValue = 0;
  std::string ProductID = "mp5";
  Ref<Text> nameTxt;
  Ref<Text> detaiksTxt;
  Ref<Text> localPriceTxt;
  Ref<Button> buyLocalBtn;

  static void reflect(RecordFields<Purchaseables>& r) {
    r.field("name", &Purchaseables::name)
        .field("details", &Purchaseables::details)
        .field("LocalValue", &Purchaseables::LocalValue)
        .field("ProductID", &Purchaseables::ProductID)
        .field("nameTxt", &Purchaseables::nameTxt)
        .field("detaiksTxt", &Purchaseables::detaiksTxt)
        .field("localPriceTxt", &Purchaseables::localPriceTxt)
        .field("buyLocalBtn", &Purchaseables::buyLocalBtn);
  }
};

}  // namespace pd
