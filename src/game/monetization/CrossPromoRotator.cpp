/*
 * Rotates promoted apps through one button picture. On start the children are hidden; a filled
 * shared list starts the rotation at once, otherwise LoadPost fetches the list first. Each turn
 * takes the next model, loads its picture in a routine of its own and shows the children again.
 */
#include "game/monetization/CrossPromoRotator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/monetization/CrossPromoReader.h"
#include "game/monetization/crosspromoHelper.h"

namespace pd {

void CrossPromoRotator::onStart() {
  setKids(false);
  if (!crosspromoHelper::allapps.empty()) IniUi();
  else startRoutine(LoadPost());
}

Routine CrossPromoRotator::LoadPost() {
  if (crosspromoHelper::Api().empty()) co_return;  // promotions are switched off
  log::debug("www called");
  std::optional<std::string> body;
  co_await crosspromoHelper::fetch(crosspromoHelper::listAddress(), "app list", body);
  // Without a reply the children stay hidden, as onStart left them.
  if (!body) co_return;
  auto list = CrossPromoReader::readAppList(*body);
  if (!list.ok()) {
    log::info("cross-promotion: app list not read: {}", list.error());
    co_return;
  }
  // Stored for all rotators, so those starting later skip the fetch.
  crosspromoHelper::allapps = std::move(list->apps);
  // An empty list stays hidden; the next component to start asks again.
  if (!crosspromoHelper::allapps.empty()) IniUi();
}

void CrossPromoRotator::IniUi() {
  model = crosspromoHelper::Model();
  startRoutine(showbuttonimage());
  setKids(true);
  startRoutine(onCoroutine());
}

Routine CrossPromoRotator::onCoroutine() {
  while (true) {
    UpdateUi();
    co_await seconds(crosspromoHelper::swipedelay);
  }
}

void CrossPromoRotator::UpdateUi() {
  model = crosspromoHelper::Model();
  // Runs separately, so a slow picture does not delay the rotation.
  startRoutine(showbuttonimage());
  setKids(true);
}

UiImage* CrossPromoRotator::picture() const { return PromoPicture::imageOf(button); }

Routine CrossPromoRotator::showbuttonimage() {
  co_await picture_.load(pictureAddress(), picture(), &object());
}

void CrossPromoRotator::setKids(bool status) {
  PromoPicture::setChildren(object(), status);
  // Must follow setChildren, which would otherwise show a picture that is still empty.
  if (status) picture_.hideIfEmpty(picture(), object());
}

void CrossPromoRotator::close() { object().world().destroy(&object()); }

}  // namespace pd
