#pragma once
#include "engine/core/SceneError.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pd {

class Engine;
struct SceneDesc;

/// One entry of the scene list (content/scenes.json): build index, name and file.
struct SceneEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;
};

/// A background load: progress over several frames, then the switch. Read on the frame thread only.
struct SceneLoadOperation {
  float progress = 0;
  bool isDone = false;
  /// While false the load stops at 0.9 and waits.
  bool allowSceneActivation = true;
  /// Why the load failed (the current scene stays); empty while it goes well.
  std::vector<SceneError> errors;
  bool failed() const { return isDone && !errors.empty(); }
};

/// How a background load reports progress and when it switches.
enum class BackgroundTiming {
  /// Progress and the switch follow the loading thread: the frame loop never waits (the window run).
  FollowThread,
  /// Progress moves one stage a frame and the switch comes on the fourth frame, joining the loading thread
  /// there if it is slower, so headless runs repeat frame for frame.
  FixedFrames,
};

/// The scene list and scene loading. A load replaces the current scene (persistent objects stay) at the
/// start of the next frame; a file that fails validation leaves the current scene as it is.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Reads the scene list; errors are returned, the list stays as it was.
  std::vector<SceneError> loadList(const std::filesystem::path& listFile);
  void setList(std::vector<SceneEntry> list) {
    list_ = std::move(list);
    listLoaded_ = true;
  }
  const std::vector<SceneEntry>& list() const { return list_; }
  const SceneEntry* entry(int index) const;
  const SceneEntry* entry(const std::string& name) const;

  /// Requests a load by build index or name; false when there is no such scene.
  bool load(int index);
  bool load(const std::string& name);
  /// Loads now (start-up, tests, the driver). Returns the errors; the current scene stays on failure.
  std::vector<SceneError> loadNow(int index);
  std::vector<SceneError> loadNow(const std::string& nameOrIndex);
  /// Replaces the current scene by one given as text (tests, tools).
  std::vector<SceneError> loadText(std::string_view bytes, const std::string& name, int index = -1);
  /// Starts a background load: a loading thread reads, parses and checks the file and runs the systems'
  /// preparations (the navigation mesh); progress moves over the next frames, then the scene replaces this one.
  std::shared_ptr<SceneLoadOperation> loadAsync(int index);
  std::shared_ptr<SceneLoadOperation> loadAsync(const std::string& name);
  /// FollowThread in a window, FixedFrames headless, unless set.
  void setBackgroundTiming(BackgroundTiming timing) { timing_ = timing; }
  BackgroundTiming backgroundTiming() const;
  /// Drops background loads, waiting for their threads (engine shutdown).
  void cancelBackgroundLoads();

  int activeIndex() const { return activeIndex_; }
  const std::string& activeName() const { return activeName_; }
  /// Number of scene switches so far.
  uint32_t serial() const { return serial_; }

  /// Performs a pending switch and advances background loads (start of a frame).
  void beginFrame();

 private:
  struct LoadJob;
  struct Async {
    SceneEntry entry;
    std::shared_ptr<SceneLoadOperation> op;
    std::shared_ptr<LoadJob> job;
    int frames = 0;
  };
  std::vector<SceneError> read(const SceneEntry& e, std::unique_ptr<SceneDesc>& out);
  void activate(const SceneDesc& desc, int index, const std::string& name, const LoadJob* prepared = nullptr);
  /// Advances one background load by a frame; true when it is finished (switched or failed).
  bool advance(Async& a, bool& switched);
  std::filesystem::path resolve(const std::filesystem::path& file) const;

  Engine& engine_;
  std::vector<SceneEntry> list_;
  bool listLoaded_ = false;
  std::optional<int> pending_;
  std::vector<Async> async_;
  int activeIndex_ = -1;
  std::string activeName_;
  uint32_t serial_ = 0;
  std::optional<BackgroundTiming> timing_;
  /// Finished loads whose description is freed on a thread of its own (a big scene's takes milliseconds).
  std::vector<std::future<void>> disposing_;
};

}  // namespace pd
