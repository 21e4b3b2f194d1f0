#pragma once
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

namespace pd {

class SceneManager;

/// The engine's clocks. In the headless run real time is a whole number of fixed steps, so runs repeat.
struct Clocks {
  double gameTime = 0;       ///< scaled seconds since start
  double realTime = 0;       ///< unscaled seconds since start
  double deltaTime = 0;      ///< scaled seconds of this frame
  double realDeltaTime = 0;  ///< unscaled seconds of this frame
  double timeScale = 1;      ///< 0 pauses game time
  uint64_t frame = 0;        ///< frames completed
};

/// The frame loop and everything that lives across frames: the world of objects, the clocks, the
/// scheduler, the scenes, the random generator, the systems and the queue other threads post into.
class Engine {
 public:
  struct Options {
    double step = 1.0 / 60.0;       ///< length of a headless frame and of a physics step
    uint64_t seed = 1;
    bool headless = true;
    std::filesystem::path content;  ///< content folder; empty: found from the environment
  };
  explicit Engine(Options options);
  Engine() : Engine(Options{}) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (there is one at a time).
  static Engine& current();
  static bool exists();

  /// Runs one frame. `realDelta` < 0 uses the fixed step (headless); a windowed app passes measured time.
  void frame(double realDelta = -1);
  /// Runs frames until `seconds` of game time (or real time) have passed; bounded by `maxFrames`.
  void advanceGameTime(double seconds, uint64_t maxFrames = 10'000'000);
  void advanceRealTime(double seconds);

  World& world() { return world_; }
  const World& world() const { return world_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return *scenes_; }
  Random& random() { return random_; }
  const Clocks& clocks() const { return clocks_; }
  void setTimeScale(double s);
  double step() const { return options_.step; }
  /// The run's seed; a subsystem that must not shift the game's random sequence seeds its own stream from it.
  uint64_t seed() const { return options_.seed; }
  bool headless() const { return options_.headless; }
  const std::filesystem::path& contentDir() const { return content_; }

  /// Adds a system; the engine owns it.
  template <class T>
  T& addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    insertSystem(std::move(system));
    return ref;
  }
  template <class T>
  T* system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  /// Runs `fn` on the frame thread at the start of the next frame. Safe from any thread.
  void post(std::function<void()> fn);
  /// Hooks called at the start of every frame before anything else (the driver, the app's input pump).
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Used by the scene manager.
  void notifySceneUnloading();
  void notifySceneLoaded();
  /// The systems' jobs for a scene loading in the background, in system order (empty jobs left out).
  std::vector<std::pair<System*, ScenePreparer>> scenePreparers() const;

 private:
  void insertSystem(std::unique_ptr<System> system);
  void drainPosted();

  Options options_;
  std::filesystem::path content_;
  Scheduler scheduler_;
  World world_;
  std::unique_ptr<SceneManager> scenes_;
  Random random_;
  Clocks clocks_;
  double fixedAccumulator_ = 0;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  bool quit_ = false;
};

/// Class-wide reading of the current engine's clocks for game code.
struct Time {
  static float deltaTime() { return float(Engine::current().clocks().deltaTime); }
  static float unscaledDeltaTime() { return float(Engine::current().clocks().realDeltaTime); }
  static float time() { return float(Engine::current().clocks().gameTime); }
  static float realtimeSinceStartup() { return float(Engine::current().clocks().realTime); }
  static float timeScale() { return float(Engine::current().clocks().timeScale); }
  static void setTimeScale(float s) { Engine::current().setTimeScale(s); }
  static uint64_t frameCount() { return Engine::current().clocks().frame; }
};

/// The content folder when the platform names none: ./content, else the source tree's content/.
std::filesystem::path findContentDir();

}  // namespace pd
