#pragma once
#include "engine/core/System.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>

namespace pd {

/// Feeds the devices into Input at the start of every frame. In a window run it pumps SDL's event queue
/// (touch fingers, mouse, keyboard, game controllers, focus and size); headless it only applies what the
/// driver and tests injected.
class InputSystem : public System {
 public:
  /// Runs before the interface, which reads the touches in its own beforeFrame.
  static constexpr int kOrder = -100;

  /// How the system gets its events.
  struct Options {
    bool pumpEvents = false;  ///< poll SDL's queue each frame (window runs only; needs SDL's video subsystem)
  };
  /// A system reading the devices as told (headless by default); it clears what Input held before.
  explicit InputSystem(Options options);
  InputSystem() : InputSystem(Options{}) {}
  ~InputSystem() override;

  int order() const override { return kOrder; }
  /// Pumps SDL (window runs) and applies the frame's input.
  void beforeFrame() override;

  /// Translates one SDL event into Input; true when it was an input event. A quit request ends the engine.
  bool handleEvent(const SDL_Event& event);
  /// Polls and handles every pending SDL event.
  void pump();

 private:
  int fingerId(int64_t touch, int64_t finger, bool allocate);
  void syncCursorLock();

  Options options_;
  std::map<std::pair<int64_t, int64_t>, int> fingers_;  // SDL touch and finger ids to small finger ids
  std::map<int32_t, SDL_GameController*> pads_;
  bool cursorLockApplied_ = false;
};

}  // namespace pd
