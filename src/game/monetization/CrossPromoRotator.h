#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/monetization/PromoPicture.h"
#include "game/monetization/inappmodel.h"

namespace pd {

class UiImage;

/// What the icon button and the wide panel have in common: hidden until the shared list has arrived, then a
/// picture of one promoted app after another from the shared rotation, each for `swipedelay` seconds; a
/// click opens the shown app's store page. The two differ in the picture they show and in what a click checks.
class CrossPromoRotator : public Component {
 public:
  /// The clickable button whose image shows the promotion.
  Ref<Button> button;
  /// The app shown.
  inappmodel model;

  /// Takes the first app, starts its picture, shows the children and starts the rotation.
  void IniUi();
  /// Takes the next app and starts its picture.
  void UpdateUi();
  /// Shows or hides the direct children of this component's object (a child whose picture has not arrived
  /// stays hidden).
  void setKids(bool status);
  /// Removes this component's object.
  void close();
  virtual void BannerClick() = 0;

  void onStart() override;

  /// Fields and operations of both kinds.
  template <class T>
  static void describe(Registrar<T>& r) {
    r.field("button", &T::button)
        .field("model", &T::model)
        .op("IniUi", &T::IniUi)
        .op("UpdateUi", &T::UpdateUi)
        .op("setKids", &T::setKids)
        .op("close", &T::close)
        .op("BannerClick", &T::BannerClick);
  }

 protected:
  /// The picture address of `model` this kind shows.
  virtual const std::string& pictureAddress() const = 0;

 private:
  Routine LoadPost();
  Routine onCoroutine();
  Routine showbuttonimage();
  UiImage* picture() const;
  PromoPicture picture_;
};

}  // namespace pd
