#pragma once

namespace pd {

/// What the character kit reads from its player's controls every frame. The game's input bridge fills it from
/// the on-screen controls; the kit only reads it (and never keeps a pointer to it across frames).
struct InputRecord {
  float moveX = 0;               ///< sideways movement, -1..1 (right positive)
  float moveY = 0;               ///< forward/backward movement, -1..1 (forward positive)
  bool sprintHold = false;       ///< sprint while set
  bool fireHold = false;         ///< fire while set
  bool jumpPress = false;        ///< jump request
  bool crouchHold = false;       ///< crouch while set
  bool reloadPress = false;      ///< reload request
  bool zoomHold = false;         ///< aim down the sights while set
  bool grenadeHold = false;      ///< throw a grenade while set
  bool selectNextPress = false;  ///< change to the next weapon
  bool useHold = false;          ///< use / pick up the item under the crosshair, held
  bool usePress = false;         ///< use / pick up the item under the crosshair, pressed
  bool bulletTimePress = false;  ///< the kit runs its slowed-time effect while set
};

/// Implemented by the component on the kit player's object that owns the record (the game's input bridge).
/// The kit finds it with `getComponent<InputRecordSource>()` on the player object.
class InputRecordSource {
 public:
  virtual ~InputRecordSource() = default;
  /// The record of this frame.
  virtual const InputRecord& inputRecord() const = 0;
};

}  // namespace pd
