#pragma once
#include "engine/core/SceneObject.h"

#include <string>
#include <vector>

namespace pd {

class AudioSource;
class Button;

/// The weapon carousel: three positions, moved one at a time with a sliding clip on `todo`. The scene binds
/// the button held in `down` to UpMoveButton and the one in `up` to DownMoveButton, so each arrow greys out
/// at the end it cannot pass.
class WeaponSelection : public Component {
  PD_COMPONENT(WeaponSelection)
 public:
  Ref<Button> up;
  Ref<Button> down;
  std::string selectSound;
  Ref<AudioSource> audi;              ///< looked up on this object when the carousel starts
  std::vector<Ref<SceneObject>> guns;  ///< one per carousel position
  Ref<SceneObject> todo;               ///< carries the animator that plays the named slide clips
  int counterTodo = 0;                 ///< carousel position, 0 to 2
  bool gunChange = false;              ///< the shown gun must be redrawn

  static constexpr int kLastPosition = 2;

  /// One place on: plays "up" from 0, "up0-600" from 1.
  void UpMoveButton();
  /// One place back: plays "down0-n600" from 1, "down" from 2.
  void DownMoveButton();

  void onStart() override;
  void onFrame() override;

 private:
  void move(int step);
  void playClip(const char* clip);
};

}  // namespace pd
