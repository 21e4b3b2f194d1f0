/*
 * Fetches one app from the promotion service at start and fills the splash panel with it.
 * onStart() hides the children and starts LoadPost(), which waits for the reply, parses it into
 * model and only then starts the pictures and shows the children. The process-wide splashShown
 * flag keeps later instances from asking again.
 */
#include "game/monetization/crossPromo_splashAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/monetization/CrossPromoReader.h"
#include "game/monetization/crosspromoHelper.h"

namespace pd {

PD_REGISTER(crossPromo_splashAd) {
  r.PD_FIELD(crossPromo_splashAd, button)
      .PD_FIELD(crossPromo_splashAd, Game_Icon)
      .PD_FIELD(crossPromo_splashAd, Game_Name)
      .PD_FIELD(crossPromo_splashAd, model)
      .op("setKids", &crossPromo_splashAd::setKids)
      .op("close", &crossPromo_splashAd::close)
      .op("BannerClick", &crossPromo_splashAd::BannerClick);
}

void crossPromo_splashAd::onStart() {
  setKids(false);
  startRoutine(LoadPost());
}

Routine crossPromo_splashAd::LoadPost() {
  if (crosspromoHelper::Api().empty()) co_return;  // promotions are switched off
  if (crosspromoHelper::splashShown) co_return;     // once a run is enough
  const std::string address = crosspromoHelper::splashAddress();
  log::debug("{}", address);
  std::optional<std::string> body;
  co_await crosspromoHelper::fetch(address, "splash app", body);
  if (!body) co_return;
  auto read = CrossPromoReader::readAdModel(*body);
  if (!read.ok()) {
    log::info("cross-promotion: splash app not read: {}", read.error());
    co_return;
  }
  model = std::move(read).value();
  startRoutine(showbuttonimage());
  setKids(true);
  // Set only after a reply was read, so a failed fetch or parse leaves a later instance free to
  // try again.
  crosspromoHelper::splashShown = true;
}

UiImage* crossPromo_splashAd::header() const { return PromoPicture::imageOf(button); }

Routine crossPromo_splashAd::showbuttonimage() {
  // The name goes up at once; each picture follows when it has arrived.
  if (Text* name = Game_Name.get()) name->setText(model.name);
  // The downloads run one after the other: the icon is requested only when the header's load has
  // ended, whether or not it brought a picture.
  co_await header_.load(model.header, header(), &object());
  co_await icon_.load(model.icon, Game_Icon, &object());
}

void crossPromo_splashAd::setKids(bool status) {
  PromoPicture::setChildren(object(), status);
  if (!status) return;
  // Activating the children can also reveal image objects without a picture, so those are hidden
  // again here; show() turns each one on later.
  header_.hideIfEmpty(header(), object());
  icon_.hideIfEmpty(Game_Icon.get(), object());
}

void crossPromo_splashAd::close() { object().world().destroy(&object()); }

void crossPromo_splashAd::BannerClick() { crosspromoHelper::openStorePage(model.pakagenname); }

}  // namespace pd
