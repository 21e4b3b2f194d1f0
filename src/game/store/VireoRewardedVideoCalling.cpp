/*
 * Pays out rewards for watched videos. A reward button's operation only raises a pending flag;
 * ShowRewardedAd then requests a video, and HandleShowResult goes through the raised flags and
 * pays them: cash into the TotalCash preference, guns through StoreUIManager, the next level
 * through UIManager. Because paying depends on the flags alone, a request has to be made before
 * the result arrives, and several requests can be paid by one video.
 */
#include "game/store/VireoRewardedVideoCalling.h"
#include "engine/core/Registry.h"
#include "game/core/PrefKeys.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/frontend/UIManager.h"
#include "game/frontend/FlashFade.h"
#include "game/frontend/SoundController.h"
#include "game/monetization/AdsController.h"
#include "game/monetization/Monotization.h"
#include "game/store/StoreUIManager.h"

namespace pd {

PD_REGISTER(VireoRewardedVideoCalling) {
  r.PD_FIELD(VireoRewardedVideoCalling, menuVideo)
      .PD_FIELD(VireoRewardedVideoCalling, levelsVideo)
      .PD_FIELD(VireoRewardedVideoCalling, gunsVideo1)
      .PD_FIELD(VireoRewardedVideoCalling, gunsVideo2)
      .PD_FIELD(VireoRewardedVideoCalling, gunsVideo3)
      .PD_FIELD(VireoRewardedVideoCalling, gunsVideo4)
      .PD_FIELD(VireoRewardedVideoCalling, gunsVideo5)
      .PD_FIELD(VireoRewardedVideoCalling, mStoreUIManager)
      .PD_FIELD(VireoRewardedVideoCalling, mUimanager)
      .PD_FIELD(VireoRewardedVideoCalling, rewardBtn)
      .PD_FIELD(VireoRewardedVideoCalling, noVideoNotice)
      .PD_FIELD(VireoRewardedVideoCalling, cashFlash)
      .op("menuVideos", &VireoRewardedVideoCalling::menuVideos)
      .op("levelsVideos", &VireoRewardedVideoCalling::levelsVideos)
      .op("mp5", &VireoRewardedVideoCalling::mp5)
      .op("ak47", &VireoRewardedVideoCalling::ak47)
      .op("m416", &VireoRewardedVideoCalling::m416)
      .op("shootgun", &VireoRewardedVideoCalling::shootgun)
      .op("sniper", &VireoRewardedVideoCalling::sniper)
      .op("ShowRewardedAd", &VireoRewardedVideoCalling::ShowRewardedAd)
      .op("HandleShowResult", &VireoRewardedVideoCalling::HandleShowResult)
      .op("lockBtnDisable", &VireoRewardedVideoCalling::lockBtnDisable)
      .op("hideNoVideoNotice", &VireoRewardedVideoCalling::hideNoVideoNotice);
}

void VireoRewardedVideoCalling::onStart() { lockBtnDisable(); }

// The saved keys count from 1 and the button list from 0, so "rewardgun3" holding 1 hides
// rewardBtn[2], the M4 rifle's button.
void VireoRewardedVideoCalling::lockBtnDisable() {
  for (size_t k = 1; k <= 5; ++k)
    if (PrefsStore::instance().GetInt("rewardgun" + std::to_string(k)) == 1) hideButton(k - 1);
}

// A slot beyond the list or a button that no longer exists is passed over, so a scene may wire
// fewer than five.
void VireoRewardedVideoCalling::hideButton(size_t slot) {
  if (slot < rewardBtn.size())
    if (auto* o = rewardBtn[slot].get()) o->setActive(false);
}

void VireoRewardedVideoCalling::menuVideos() { menuVideo = true; }
void VireoRewardedVideoCalling::levelsVideos() { levelsVideo = true; }
void VireoRewardedVideoCalling::mp5() { gunsVideo1 = true; }
void VireoRewardedVideoCalling::ak47() { gunsVideo2 = true; }
void VireoRewardedVideoCalling::m416() { gunsVideo3 = true; }
void VireoRewardedVideoCalling::shootgun() { gunsVideo4 = true; }
void VireoRewardedVideoCalling::sniper() { gunsVideo5 = true; }

void VireoRewardedVideoCalling::ShowRewardedAd() {
  auto* mediation = object().getComponent<AdsController>();
  // Without a mediation controller on this object the notice is skipped and the video is still
  // requested.
  if (mediation && !mediation->HasRewardedVideo())
    if (auto* notice = noVideoNotice.get()) {
      notice->setActive(true);
      // A second tap drops the hide call of the first, so the notice stays for 2.5 seconds after
      // the latest tap.
      cancelInvoke("hideNoVideoNotice");
      invoke("hideNoVideoNotice", 2.5f);
    }
  Monotization::ShowRewardAds();
}

void VireoRewardedVideoCalling::hideNoVideoNotice() {
  if (auto* notice = noVideoNotice.get()) notice->setActive(false);
}

namespace {
// The gun each card's video grants, in card order (MP5, AK-47, M4 rifle, shotgun, sniper rifle).
void grantGun(StoreUIManager& store, size_t slot) {
  // These cases, the pending array in HandleShowResult and rewardBtn share one slot order;
  // changing one alone would grant a gun and hide another gun's button.
  switch (slot) {
    case 0: store.mp5(); break;
    case 1: store.ak47(); break;
    case 2: store.m4rifle(); break;
    case 3: store.shotgun(); break;
    case 4: store.sniperrifle(); break;
    default: break;
  }
}
}  // namespace

void VireoRewardedVideoCalling::HandleShowResult() {
  Monotization::LoadRewardAds();
  log::debug("The ad was successfully shown.");
  if (menuVideo) {
    // A balance of 250 becomes 350. The flag is lowered afterwards, so the next video does not pay
    // this request again.
    pref::TotalCash.set(pref::TotalCash.get() + kMenuVideoCash);
    menuVideo = false;
    if (auto* flash = cashFlash.get())
      if (auto* fade = flash->getComponent<FlashFade>()) fade->Flash();
    if (auto* sound = SoundController::find()) sound->RewardSoundPlay();
  }
  // One video can pay for every gun asked for since the last one: the five requests in card order.
  bool* pending[] = {&gunsVideo1, &gunsVideo2, &gunsVideo3, &gunsVideo4, &gunsVideo5};
  for (size_t slot = 0; slot < std::size(pending); ++slot) {
    // With gunsVideo1 and gunsVideo4 raised, slots 0 and 3 grant the MP5 and the shotgun and lose
    // their buttons; the rest are left alone.
    if (!*pending[slot]) continue;
    *pending[slot] = false;
    if (auto* store = mStoreUIManager.get()) grantGun(*store, slot);
    hideButton(slot);
  }
  // A level video opens the next level through the menu, as its button promises.
  if (levelsVideo) {
    // Without a menu the flag stays up and the level is paid by a later video.
    if (auto* menu = mUimanager.get()) {
      levelsVideo = false;
      menu->rewardedVideo();
      if (auto* sound = SoundController::find()) sound->RewardSoundPlay();
    }
  }
}

}  // namespace pd
