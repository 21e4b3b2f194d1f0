#pragma once

namespace pd {

/// An engine service that takes part in the frame (physics, navigation, audio, rendering, the store).
/// Systems run in ascending `order()`; each hook is optional.
class System {
 public:
  virtual ~System() = default;
  virtual int order() const { return 0; }
  /// Before starts and updates: input, interface events.
  virtual void beforeFrame() {}
  /// Once per fixed step of scaled game time (physics).
  virtual void fixedStep(double dt) { (void)dt; }
  /// After every-frame updates and routines: navigation, animation, audio.
  virtual void afterFrame() {}
  /// Drawing, after destruction has been flushed.
  virtual void render() {}
  /// Last thing of a frame (committing the store).
  virtual void endFrame() {}
  /// A scene is about to be replaced (before its objects are destroyed).
  virtual void sceneUnloading() {}
  /// A new scene's objects exist and have had their created and enabled hooks.
  virtual void sceneLoaded() {}
};

}  // namespace pd
