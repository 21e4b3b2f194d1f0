/*
 * Keeps one controller alive across scenes and lets it hold at most one banner copied from the
 * template. The copy's FB_Banner sets showingbanner once its ad has loaded, and hideBanner acts
 * only after that.
 */
#include "game/monetization/BannerController.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace pd {

PD_REGISTER(BannerController) {
  r.PD_FIELD(BannerController, Banner)
      .PD_FIELD(BannerController, newBanner)
      .staticField("showingbanner", &BannerController::showingbanner)
      .op("showBanner", &BannerController::showBanner)
      .op("hideBanner", &BannerController::hideBanner);
}

bool BannerController::showingbanner = false;

namespace {
Ref<BannerController> g_instance;
}

BannerController* BannerController::instance() { return g_instance.get(); }

void BannerController::onCreated() {
  // A duplicate leaves here before it touches the shared flag or g_instance, so the live
  // controller's state survives.
  if (BannerController* live = g_instance.get(); live && live != this) {
    object().world().destroy(&object());
    return;
  }
  if (!g_instance) showingbanner = false;  // a new run: no banner of an earlier one is up
  g_instance = this;
  if (object().parent()) object().setParent(nullptr);
  // The template lives in the scene that brought this controller; kept under it, it outlasts that scene.
  if (SceneObject* t = Banner.get(); t && t != &object() && !t->isChildOf(&object())) t->setParent(&object());
  object().world().markPersistent(object());
}

void BannerController::onDestroyed() {
  // A duplicate being destroyed must not clear the live controller's entry.
  if (g_instance.get() == this) g_instance = nullptr;
}

void BannerController::showBanner() {
  // newBanner is set before the ad loads, so a second call during loading makes no second banner.
  if (newBanner) return;
  SceneObject* source = Banner.get();
  if (!source) return;
  SceneObject& made = object().world().instantiate(*source, nullptr, glm::vec3(0), glm::quat(1, 0, 0, 0));
  made.setActive(true);
  newBanner = &made;
}

void BannerController::hideBanner() {
  if (!showingbanner) return;
  showingbanner = false;
  if (SceneObject* b = newBanner.get()) object().world().destroy(b);
  // Cleared so that the next showBanner makes a fresh copy.
  newBanner = nullptr;
}

}  // namespace pd
