#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/monetization/AdModel.h"
#include "game/monetization/PromoPicture.h"

namespace pd {

/// A splash panel for the one app the promotion service picks: its header picture on the button, its icon and
/// its name. Hidden until the service has answered. Shown once a run: a later menu entry (back from a level)
/// asks nothing and stays hidden, while one whose splash never arrived asks again.
class crossPromo_splashAd : public Component {
  PD_COMPONENT(crossPromo_splashAd)
 public:
  /// The button whose image shows the header picture.
  Ref<Button> button;
  /// The image showing the app's icon.
  Ref<UiImage> Game_Icon;
  /// The text showing the app's name.
  Ref<Text> Game_Name;
  /// The app shown.
  AdModel model;

  /// Shows or hides the direct children of this component's object (a picture not yet arrived stays hidden).
  void setKids(bool status);
  /// Removes this component's object.
  void close();
  /// Opens the app's store page when it has a package identifier.
  void BannerClick();

  void onStart() override;

 private:
  Routine LoadPost();
  Routine showbuttonimage();
  UiImage* header() const;
  PromoPicture header_;
  PromoPicture icon_;
};

}  // namespace pd
