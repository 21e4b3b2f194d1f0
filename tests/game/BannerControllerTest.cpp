// The banner: one banner object at a time made from its template, shown once loaded, removed only after
// it has shown, and a failed one that stays failed.
#include "AdsFixture.h"

#include "engine/core/SceneManager.h"
#include "game/monetization/BannerController.h"
#include "game/monetization/FB_Banner.h"
#include "game/monetization/Monotization.h"
#include "kits/ads/AdService.h"

namespace pd::test {
namespace {

class BannerTest : public AdsTest {
 protected:
  // Applies the settings first, then loads a controller whose Banner field points at an inactive
  // template, and runs one frame. A failed ASSERT returns from this function only, so the calling
  // test would still go on.
  void load(const std::vector<std::string>& sets = {}) {
    useSettings(sets);
    ASSERT_TRUE(engine.scenes().loadText(R"({"name": "Menu", "objects": [
        {"name": "BannerController", "components": [{"type": "BannerController", "fields": {"Banner": "/BannerTemplate"}}]},
        {"name": "BannerTemplate", "active": false, "components": [{"type": "FB_Banner"}]}]})", "Menu").empty());
    engine.frame();
  }
  BannerController& controller() { return *BannerController::instance(); }
  // Counts roots that are active themselves and not being destroyed. The template also carries
  // FB_Banner but is inactive, so it is left out and only banners made from it count.
  int bannerObjects() {
    int n = 0;
    for (auto* r : engine.world().roots())
      if (!r->destroying() && r->activeSelf() && r->getComponent<FB_Banner>()) ++n;
    return n;
  }
  // Exactly one, so two strips at once would fail this as well as none.
  bool stripShown() { return AdService::bannersShown() == 1; }
};

TEST_F(BannerTest, ShowingTwiceMakesOneBannerThatLoadsAndShowsAtTheTop) {
  load();
  Monotization::ShowBannerAd();
  Monotization::ShowBannerAd();
  engine.frame();
  EXPECT_EQ(bannerObjects(), 1);
  // The banner object already exists after one frame, but the flag waits for the load to finish,
  // which happens during real(1) below.
  EXPECT_FALSE(BannerController::showingbanner);
  real(1);
  EXPECT_TRUE(BannerController::showingbanner);
  EXPECT_TRUE(stripShown());
  EXPECT_TRUE(controller().newBanner->persistent());
  EXPECT_EQ(logged("Banner logged impression.").size(), 1u);
}

TEST_F(BannerTest, HidingWhileLoadingDoesNothingAndTheBannerStillComes) {
  load();
  Monotization::ShowBannerAd();
  engine.frame();
  Monotization::HideBannerAd();
  EXPECT_EQ(bannerObjects(), 1);
  real(1);
  EXPECT_TRUE(stripShown());
  // It stays across a scene change, and the later scene's controller removes itself.
  load();
  EXPECT_TRUE(stripShown());
  int controllers = 0;
  for (auto* r : engine.world().roots())
    if (!r->destroying() && r->getComponent<BannerController>()) ++controllers;
  EXPECT_EQ(controllers, 1);
  Monotization::HideBannerAd();
  engine.frame();
  EXPECT_FALSE(stripShown());
  EXPECT_EQ(bannerObjects(), 0);
  // The first scene's template went along with its controller, so a banner can still be made.
  Monotization::ShowBannerAd();
  real(1);
  EXPECT_TRUE(stripShown());
}

TEST_F(BannerTest, AFailedLoadSticksThroughShowAndHide) {
  load({"ads.networks.audience.banner.fill=0"});
  Monotization::ShowBannerAd();
  real(1);
  // Reading here also uses the line up: the last check searches for a shorter text that this line
  // contains, and still expects nothing.
  EXPECT_EQ(logged("Banner failed to load with error: No fill").size(), 1u);
  Monotization::HideBannerAd();
  Monotization::ShowBannerAd();
  real(1);
  // The failed banner never showed, so hiding left it in place and the second show made no other
  // beside it.
  EXPECT_EQ(bannerObjects(), 1);
  EXPECT_FALSE(BannerController::showingbanner);
  EXPECT_FALSE(stripShown());
  EXPECT_TRUE(logged("Banner failed").empty()) << "no new load was made";
}

TEST_F(BannerTest, HidingAShownBannerThenShowingLoadsAFreshOne) {
  load();
  Monotization::ShowBannerAd();
  real(1);
  // Keeps a reference to the first banner, which turns false once the object is destroyed, a frame
  // after hiding.
  const Ref<SceneObject> first = controller().newBanner;
  Monotization::HideBannerAd();
  engine.frame();
  EXPECT_FALSE(first);
  EXPECT_FALSE(stripShown());
  Monotization::ShowBannerAd();
  engine.frame();
  EXPECT_FALSE(stripShown()) << "the fresh banner loads first";
  real(1);
  EXPECT_TRUE(stripShown());
  EXPECT_NE(controller().newBanner, first);
}

}  // namespace
}  // namespace pd::test
