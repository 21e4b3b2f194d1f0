#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputMapping.h"

#include <string>
#include <vector>

namespace pd {

class UiImage;

/// Switches the player between walking and riding the level's horse: the ride button hands the view and
/// the controls to the horse, the dismount control hands them back and sets the player down at the
/// "PlayerPosition" marker.
class HorseController : public Component {
  PD_COMPONENT(HorseController)
 public:
  Ref<SceneObject> fpsCanvas;       ///< on-foot controls, hidden while riding
  Ref<SceneObject> HorseCamera;     ///< follows the horse, shown while riding
  Ref<SceneObject> HorseControlls;  ///< the horse's stick and dismount control
  Ref<SceneObject> rideButton;      ///< shown while the player stands by the horse
  Ref<SceneObject> jumpButton;      ///< the horse's jump, shown while riding
  Ref<SceneObject> fpsMainCam;      ///< holder for "FPS Camera" while riding
  Ref<SceneObject> fpsPlayer;       ///< holder for "FPS Player" while riding
  Ref<SceneObject> fpsWeapons;      ///< holder for "FPS Weapons" while riding
  Ref<SceneObject> horseRider;      ///< the rider on the horse's back
  Ref<SceneObject> HorseModel;      ///< the horse, with its animation controller
  Ref<UiImage> mouseLookImg;        ///< look hint shown for 3 s after dismounting
  /// Parts of the head-up display that speak of the gun in hand (the weapon and its rounds): hidden while
  /// riding, when no gun is held.
  std::vector<Ref<SceneObject>> onFootHud;
  bool riding = false;              ///< read-only: the player is on the horse
  bool airborne = false;            ///< read-only: the horse is in the air
  float jumpHeight = 1.4f;          ///< metres the horse's hooves clear at the top of a jump
  float jumpTime = 0.8f;            ///< seconds from take-off to landing
  std::string jumpSound = "horse_jump";
  std::string landSound = "landing";
  // Names of the kit's objects and of the drop marker, looked up in the scene.
  std::string cameraName = "FPS Camera";
  std::string playerName = "FPS Player";
  std::string weaponsName = "FPS Weapons";
  std::string dropMarkerName = "PlayerPosition";

  /// While ridden the horse stops at walls, houses and crates instead of galloping through them; it can
  /// turn away, back off, or jump what is low enough.
  void onFrame() override;
  void onStart() override;

  /// The ride button: mounts the horse.
  void HorseControlsEnable();
  /// The dismount control: back on foot at "PlayerPosition".
  void HorseControlsDisable();
  /// The riding jump button: the horse leaps, whinnying, and lands with a thud. Only while riding and on
  /// the ground; a press in the air does nothing.
  void HorseJump();

 private:
  Routine lookHint();
  Routine leap(Ref<SceneObject> horse, float groundY);
  void land();
  void hoofbeats(bool moving);
  void keysRide();
  InputMapping keys_ = InputMapping::defaults();
  glm::vec2 keyMove_{0};   // the movement keys' (or left stick's) push last passed to the horse's stick
  bool keyJump_ = false;   // the jump key was held last frame
  uint64_t leap_ = 0;      // the jump's routine while airborne
  bool hasClear_ = false;  // clear_ holds where the horse last stood clear of the scenery
  glm::vec3 clear_{0};
  float groundY_ = 0.0f;   // the horse's height before it left the ground
  struct Parked {
    Ref<SceneObject> object;
    Ref<SceneObject> parent;  // where it hung before riding
    glm::vec3 localPosition{0};
    glm::quat localRotation{1, 0, 0, 0};
  };
  void park(const std::string& name, const Ref<SceneObject>& holder, Parked& slot);
  void unpark(Parked& slot);
  Parked camera_, player_, weapons_;
};

}  // namespace pd
