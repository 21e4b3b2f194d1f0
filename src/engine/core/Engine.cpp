/*
 * Runs the frame loop and keeps the clocks that the world, scheduler and systems share. A frame
 * first runs posted work and lets the scene manager begin, then sets the clocks, and only then
 * steps the systems, components and routines, with rendering near the end. Other threads hand work
 * in through post(), whose queue is the part guarded by a lock.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cassert>

namespace pd {
namespace {
// Set by the constructor and cleared last in the destructor, so code run during teardown can still
// call Engine::current().
Engine* g_current = nullptr;
}

std::filesystem::path findContentDir() {
  std::error_code ec;
  // With the error_code overload a failed check counts as not found instead of throwing.
  if (std::filesystem::exists("content/scenes.json", ec)) return std::filesystem::absolute("content");
  return std::filesystem::path(PARADROP_SOURCE_DIR) / "content";
}

// The seed is read from `options_` because the parameter has been moved from by then.
Engine::Engine(Options options)
    : options_(std::move(options)), world_(scheduler_), random_(options_.seed) {
  assert(!g_current && "one engine at a time");
  g_current = this;
  content_ = options_.content.empty() ? findContentDir() : options_.content;
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  scenes_->cancelBackgroundLoads();  // their jobs may still read the systems
  // Cleared while the scheduler and systems still exist, so whatever runs during the clearing can
  // reach them.
  world_.clear();
  scheduler_.clear();
  systems_.clear();
  g_current = nullptr;
}

Engine& Engine::current() {
  assert(g_current && "no engine");
  return *g_current;
}
bool Engine::exists() { return g_current != nullptr; }

void Engine::insertSystem(std::unique_ptr<System> system) {
  systems_.push_back(std::move(system));
  // The sort is stable: systems of equal order keep the order they were added in.
  std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a->order() < b->order(); });
}

void Engine::post(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

void Engine::drainPosted() {
  std::vector<std::function<void()>> list;
  {
    std::lock_guard lock(postedMutex_);
    // Swapping under the lock and calling outside it lets a posted function call post() itself
    // without deadlock; what it adds waits for the next frame.
    list.swap(posted_);
  }
  for (auto& fn : list) fn();
}

// A negative scale becomes 0, which pauses game time instead of reversing it.
void Engine::setTimeScale(double s) { clocks_.timeScale = std::max(0.0, s); }

void Engine::frame(double realDelta) {
  drainPosted();
  scenes_->beginFrame();

  // Measured time is capped, so a stall of 2 s moves the clocks by only 0.25 s.
  const double real = realDelta < 0 ? options_.step : std::min(realDelta, 0.25);
  clocks_.realDeltaTime = real;
  // Headless real time is a count of whole steps, so it never drifts.
  clocks_.realTime = realDelta < 0 ? double(clocks_.frame + 1) * options_.step : clocks_.realTime + real;
  clocks_.deltaTime = real * clocks_.timeScale;
  clocks_.gameTime += clocks_.deltaTime;
  scheduler_.setClocks(clocks_.gameTime, clocks_.realTime);

  for (auto& s : systems_) s->beforeFrame();
  world_.runStarts();
  fixedAccumulator_ += clocks_.deltaTime;
  // At a step of 1/60 and normal speed, a 0.25 s frame owes 15 steps; eight run, and the seven
  // left over are dropped below. The 1e-9 lets a sum that rounding left just short of a step still
  // count.
  for (int i = 0; fixedAccumulator_ + 1e-9 >= options_.step && i < 8; ++i) {
    fixedAccumulator_ -= options_.step;
    for (auto& s : systems_) s->fixedStep(options_.step);
  }
  if (fixedAccumulator_ > options_.step) fixedAccumulator_ = 0;  // too far behind: drop, don't spiral
  world_.dispatchFrame();
  scheduler_.update(clocks_.gameTime, clocks_.realTime);
  for (auto& s : systems_) s->afterFrame();
  world_.dispatchLateFrame();
  world_.flushDestroyed();
  for (auto& s : systems_) s->render();
  for (auto& s : systems_) s->endFrame();
  // Counted last, so hooks in the first frame read 0 while the headless clock already shows one
  // step.
  ++clocks_.frame;
}

void Engine::advanceGameTime(double seconds, uint64_t maxFrames) {
  const double until = clocks_.gameTime + seconds;
  // With a time scale of 0 game time stands still, and `maxFrames` is what ends the loop unless a
  // quit does.
  for (uint64_t i = 0; i < maxFrames && clocks_.gameTime + 1e-9 < until && !quit_; ++i) frame();
}

void Engine::advanceRealTime(double seconds) {
  const double until = clocks_.realTime + seconds;
  while (clocks_.realTime + 1e-9 < until && !quit_) frame();
}

void Engine::notifySceneUnloading() {
  for (auto& s : systems_) s->sceneUnloading();
}
void Engine::notifySceneLoaded() {
  for (auto& s : systems_) s->sceneLoaded();
}

std::vector<std::pair<System*, ScenePreparer>> Engine::scenePreparers() const {
  std::vector<std::pair<System*, ScenePreparer>> out;
  for (auto& s : systems_)
    if (ScenePreparer job = s->scenePreparer()) out.emplace_back(s.get(), std::move(job));
  return out;
}

}  // namespace pd
