#pragma once
#include <functional>
#include <memory>

namespace pd {

struct SceneDesc;

/// Work a system does for a scene that is loading in the background, off the frame thread, from the checked
/// scene description alone (the navigation mesh). It must not touch the world or the system's own state.
using ScenePreparer = std::function<std::shared_ptr<const void>(const SceneDesc&)>;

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
  /// Called on the frame thread when a background load starts: the job to run on the loading thread
  /// (empty: nothing to prepare). The job captures copies of whatever settings it needs.
  virtual ScenePreparer scenePreparer() const { return {}; }
  /// When the scene made from that description replaces the current one, after sceneUnloading and before
  /// its objects are created: what the job returned. Scenes loaded at once never get this call.
  virtual void usePrepared(std::shared_ptr<const void> prepared) { (void)prepared; }
};

}  // namespace pd
