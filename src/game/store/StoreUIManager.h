#pragma once
#include "engine/core/SceneObject.h"
#include "game/store/Purchaseables.h"

#include <string>
#include <vector>

namespace pd {

class PanelGroup;
class Text;

/// The weapon store of the main menu: fills the weapon cards, sells weapons for game cash, records ownership
/// in the store keys the level reads, grants the weapons that rewarded videos pay for, keeps the cash figure
/// current every frame and fades its own sub-panels in.
class StoreUIManager : public Component {
  PD_COMPONENT(StoreUIManager)
 public:
  std::vector<Ref<PanelGroup>> Submenues;
  std::string currentSubmenu = "GunStore";
  Ref<PanelGroup> CurrentMenuCG;
  bool canShowMenu = false;
  Ref<Text> TotalPlayerCashTxt;
  std::vector<Purchaseables> totalPurchaseables;
  std::vector<Ref<SceneObject>> BuyBtns;      ///< by slot: mp5, ak47, m4rifle, shotgun, sniperrifle
  std::vector<Ref<SceneObject>> RewardedBtns;  ///< watch-video buttons, same slots
  Ref<SceneObject> ImageCOin;                  ///< the not-enough-cash notice
  Ref<SceneObject> LetsGoBtn;                  ///< shown once the shotgun is bought

  /// Opacity units per second of a sub-panel's fade-in.
  static constexpr float kFadeSpeed = 5;

  void OpenSubmenu(std::string Name);
  void UpdateUISettings();
  void buyFromLocal(int value, std::string nameOfItem);
  void startAgain();
  void UpdateCash();
  void UpdateCash(int value);
  void mp5();
  void ak47();
  void shotgun();
  void m4rifle();
  void sniperrifle();
  void grenades();

  /// Whether an item id is one the store sells.
  static bool knownItem(const std::string& id);

  void onStart() override;
  void onFrame() override;

 private:
  void grant(const std::string& id);
  void hideSlot(int slot);
};

}  // namespace pd
