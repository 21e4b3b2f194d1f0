/*
 * Gives the fuzz targets one log level, one scratch folder and one engine per process. The folder
 * and the engine are built on the first call by function-local statics, so later inputs reuse the
 * same engine instead of paying for its start. Building the engine also creates the scratch
 * folder, because the store is opened inside it.
 */
#include "FuzzSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsCommitSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace pd::fuzz {

void quietLogs() { log::setConsoleLevel(spdlog::level::err); }

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    // The process id keeps fuzzers running side by side out of each other's folder.
    auto d = std::filesystem::temp_directory_path() / ("pd-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::filesystem::path content() { return std::filesystem::path(PARADROP_SOURCE_DIR) / "content"; }

Engine& engine() {
  // Never destroyed: the process ends with the fuzzer, and the engine must not outlive the engine's own
  // statics (its handle table) in the order exit would destroy them.
  static auto* store = new PrefsStore;
  static Engine* engine = [] {
    (void)store->open(scratch() / "profile");
    Engine::Options options;
    options.content = content();
    auto e = std::make_unique<Engine>(options);
    e->addSystem(std::make_unique<PrefsCommitSystem>());
    e->addSystem(std::make_unique<InputSystem>());
    e->addSystem(std::make_unique<UiSystem>());
    PhysicsSystem::of(*e);
    NavSystemOptions nav;
    nav.bakedDir = content() / "nav";
    e->addSystem(std::make_unique<NavSystem>(nav));
    AudioSystem::install(*e);
    RenderSystem::install(*e, nullptr);
    // loadList returns its errors, so an empty result means success; otherwise the run stops
    // before any input is tried.
    if (!e->scenes().loadList(content() / "scenes.json").empty()) std::abort();
    return e.release();
  }();
  return *engine;
}

}  // namespace pd::fuzz
