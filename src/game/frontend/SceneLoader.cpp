/*
 * Loads the configured scene on request, or through a delayed call to the same method.
 */
#include "game/frontend/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

namespace pd {

PD_REGISTER(SceneLoader) {
  r.PD_FIELD(SceneLoader, buildIndex)
      .PD_FIELD(SceneLoader, loadOnStart)
      .PD_FIELD(SceneLoader, delay)
      .op("Load", &SceneLoader::Load);
}

void SceneLoader::onStart() {
  if (loadOnStart) invoke("Load", delay);
}

void SceneLoader::Load() {
  // A scene left while paused would otherwise hand its stopped clock on.
  Time::setTimeScale(1);
  Engine::current().scenes().load(buildIndex);
}

}  // namespace pd
