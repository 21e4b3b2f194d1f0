/*
 * Switches the world from one scene to another, at the start of a frame, at once, or after a load
 * on another thread. load() only records an index, which beginFrame() passes to loadNow();
 * loadAsync() starts a thread on LoadJob::run() and queues an entry that beginFrame() moves on
 * through advance(). Successful loads meet in activate(), which swaps the world's contents.
 * Validation errors return before that call, so the current scene survives them. beginFrame() has
 * to run once per frame, because advance() counts its calls as frames.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <future>

namespace pd {

/// One background load as the loading thread sees it. The thread writes everything but `cancelled`; the
/// frame thread reads the results only after the future is ready.
struct SceneManager::LoadJob {
  std::atomic<float> progress{0};
  std::atomic<bool> cancelled{false};
  std::unique_ptr<SceneDesc> desc;
  std::vector<SceneError> errors;
  std::vector<std::pair<System*, std::shared_ptr<const void>>> prepared;
  // Declared last so that it is destroyed first: the destructor of a future from std::async waits
  // for its thread, so the fields above outlive the thread writing them.
  std::future<void> done;

  bool ready() const { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

  // Runs on the loading thread: read, parse and check, then the systems' preparations.
  void run(const std::filesystem::path& path, const std::vector<std::pair<System*, ScenePreparer>>& jobs) {
    SceneParseResult r = loadSceneFile(path);
    progress = 0.2f;
    if (cancelled) return;
    if (!r.errors.empty()) {
      errors = std::move(r.errors);
      return;
    }
    progress = 0.5f;
    for (size_t i = 0; i < jobs.size() && !cancelled; ++i) {
      try {
        prepared.emplace_back(jobs[i].first, jobs[i].second(*r.scene));
      } catch (const std::exception& e) {
        errors.push_back({path.string(), "", std::string("preparing the scene failed: ") + e.what()});
        return;
      }
      // Preparations share the range from 0.5 to 0.9: with four of them, finishing the second
      // gives 0.5 + 0.4 * 2 / 4 = 0.7.
      progress = 0.5f + 0.4f * float(i + 1) / float(jobs.size());
    }
    desc = std::move(r.scene);
    progress = 0.9f;
  }
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() { cancelBackgroundLoads(); }

BackgroundTiming SceneManager::backgroundTiming() const {
  if (timing_) return *timing_;
  return engine_.headless() ? BackgroundTiming::FixedFrames : BackgroundTiming::FollowThread;
}

void SceneManager::cancelBackgroundLoads() {
  // All jobs are flagged before the first wait, so their threads wind down side by side rather
  // than one after another.
  for (auto& a : async_) a.job->cancelled = true;
  for (auto& a : async_)
    if (a.job->done.valid()) a.job->done.wait();
  async_.clear();
  disposing_.clear();  // each waits for its thread
}

std::vector<SceneError> SceneManager::loadList(const std::filesystem::path& listFile) {
  // Set before reading, so a missing or broken list is tried once and not read again on each
  // entry() lookup.
  listLoaded_ = true;
  std::vector<SceneError> errors;
  Result<nlohmann::json> j = loadJsonFile(listFile, {1 << 20, 8});
  if (!j) return {{listFile.string(), "", j.error()}};
  if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array())
    return {{listFile.string(), "", "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}"}};
  std::vector<SceneEntry> list;
  const auto& scenes = (*j)["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    const auto& s = scenes[i];
    std::string ptr = "/scenes/" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string()) {
      errors.push_back({listFile.string(), ptr, "expected {\"name\": text, \"file\": text}"});
      continue;
    }
    list.push_back({int(i), s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
  // One bad entry rejects the whole new list; the loop still goes on after it so that each bad
  // entry is reported.
  if (errors.empty()) list_ = std::move(list);
  return errors;
}

// The list is read on the first lookup unless one was set before. The result points into list_, so
// it is valid only until the list is replaced.
const SceneEntry* SceneManager::entry(int index) const {
  if (!listLoaded_) const_cast<SceneManager*>(this)->loadList(engine_.contentDir() / "scenes.json");
  for (auto& e : list_)
    if (e.index == index) return &e;
  return nullptr;
}

const SceneEntry* SceneManager::entry(const std::string& name) const {
  if (!listLoaded_) const_cast<SceneManager*>(this)->loadList(engine_.contentDir() / "scenes.json");
  for (auto& e : list_)
    if (e.name == name) return &e;
  return nullptr;
}

std::filesystem::path SceneManager::resolve(const std::filesystem::path& file) const {
  return file.is_absolute() ? file : engine_.contentDir() / file;
}

bool SceneManager::load(int index) {
  if (!entry(index)) {
    log::error("no scene at build index {}", index);
    return false;
  }
  pending_ = index;
  return true;
}

bool SceneManager::load(const std::string& name) {
  const SceneEntry* e = entry(name);
  if (!e) {
    log::error("no scene named \"{}\"", name);
    return false;
  }
  pending_ = e->index;
  return true;
}

std::vector<SceneError> SceneManager::read(const SceneEntry& e, std::unique_ptr<SceneDesc>& out) {
  auto path = resolve(e.file);
  SceneParseResult r = loadSceneFile(path);
  out = std::move(r.scene);
  return r.errors;
}

// The order matters: the engine is told of the unloading while the old objects still exist, and
// systems get their prepared data after those are unloaded but before the new objects are created.
// Serial, index and name change before instantiateScene(), so created hooks already see the new
// values. loadNow() and loadText() pass no prepared data.
void SceneManager::activate(const SceneDesc& desc, int index, const std::string& name, const LoadJob* prepared) {
  engine_.notifySceneUnloading();
  engine_.world().unloadScene();
  if (prepared)
    for (auto& [system, data] : prepared->prepared) system->usePrepared(data);
  ++serial_;
  activeIndex_ = index;
  activeName_ = name;
  instantiateScene(desc, engine_.world());
  engine_.notifySceneLoaded();
  log::info("scene {} \"{}\" loaded ({} objects)", index, name, desc.objectCount);
}

static void report(const std::vector<SceneError>& errors) {
  for (auto& e : errors) log::error("{}", e.describe());
}

std::vector<SceneError> SceneManager::loadNow(int index) {
  const SceneEntry* e = entry(index);
  if (!e) return {{"scenes.json", "", "no scene at build index " + std::to_string(index)}};
  std::unique_ptr<SceneDesc> desc;
  auto errors = read(*e, desc);
  if (!errors.empty()) {
    report(errors);
    return errors;
  }
  // e points into list_, which code run during the switch could replace; the copy keeps the name
  // alive for activate(), which takes it by reference.
  SceneEntry copy = *e;
  activate(*desc, copy.index, copy.name);
  return {};
}

std::vector<SceneError> SceneManager::loadNow(const std::string& nameOrIndex) {
  if (const SceneEntry* e = entry(nameOrIndex)) return loadNow(e->index);
  try {
    size_t used = 0;
    int index = std::stoi(nameOrIndex, &used);
    // The whole text must be a number: "3" loads index 3, while "3b" stops after one character and
    // ends in the error below, as does text that makes std::stoi throw.
    if (used == nameOrIndex.size()) return loadNow(index);
  } catch (const std::exception&) {
  }
  return {{"scenes.json", "", "no scene named \"" + nameOrIndex + "\""}};
}

std::vector<SceneError> SceneManager::loadText(std::string_view bytes, const std::string& name, int index) {
  SceneParseResult r = parseScene(bytes, name);
  if (!r.errors.empty()) {
    report(r.errors);
    return r.errors;
  }
  activate(*r.scene, index, r.scene->name.empty() ? name : r.scene->name);
  return {};
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(int index) {
  auto op = std::make_shared<SceneLoadOperation>();
  const SceneEntry* e = entry(index);
  if (!e) {
    op->errors.push_back({"scenes.json", "", "no scene at build index " + std::to_string(index)});
    op->isDone = true;
    return op;
  }
  auto job = std::make_shared<LoadJob>();
  // The path and the preparers are copied into the task, so it does not read list_.
  // std::launch::async matters: a deferred task would never report ready to the poll in ready().
  job->done = std::async(std::launch::async, [job = job.get(), path = resolve(e->file), jobs = engine_.scenePreparers()] {
    job->run(path, jobs);
  });
  async_.push_back(Async{*e, op, std::move(job), 0});
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(const std::string& name) {
  const SceneEntry* e = entry(name);
  if (!e) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->errors.push_back({"scenes.json", "", "no scene named \"" + name + "\""});
    op->isDone = true;
    return op;
  }
  return loadAsync(e->index);
}

bool SceneManager::advance(Async& a, bool& switched) {
  LoadJob& job = *a.job;
  ++a.frames;
  bool checked = false;  // the thread's work is over and went well
  if (backgroundTiming() == BackgroundTiming::FixedFrames) {
    if (a.frames < 3) {
      a.op->progress = a.frames == 1 ? 0.3f : 0.6f;
      return false;
    }
    job.done.wait();  // headless only: virtual time, so joining costs no frame time a player sees
    checked = true;
  } else {
    a.op->progress = std::max(a.op->progress, std::min(0.9f, job.progress.load()));
    checked = job.ready();
  }
  if (!checked) return false;
  if (!job.errors.empty()) {
    report(job.errors);
    a.op->errors = job.errors;
    a.op->isDone = true;
    return true;
  }
  a.op->progress = 0.9f;
  const bool due = backgroundTiming() == BackgroundTiming::FollowThread || a.frames >= 4;
  if (!due || !a.op->allowSceneActivation) return false;
  activate(*job.desc, a.entry.index, a.entry.name, &job);
  // The description and the preparations are freed off the frame thread too.
  disposing_.push_back(std::async(std::launch::async, [job = a.job] { job->desc.reset(); job->prepared.clear(); }));
  a.job.reset();
  a.op->progress = 1;
  a.op->isDone = true;
  switched = true;
  return true;
}

void SceneManager::beginFrame() {
  // Only finished futures are erased, since destroying an unfinished one would block the frame
  // until its thread ends.
  std::erase_if(disposing_, [](const std::future<void>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  if (pending_) {
    int index = *pending_;
    // Cleared before loading, so that a load() requested during the switch stays pending for the
    // next frame.
    pending_.reset();
    loadNow(index);
  }
  for (size_t i = 0; i < async_.size();) {
    bool switched = false;
    if (!advance(async_[i], switched)) {
      ++i;
      continue;
    }
    async_.erase(async_.begin() + long(i));
    if (switched) return;  // the switch replaced everything; other loads go on next frame
  }
}

}  // namespace pd
