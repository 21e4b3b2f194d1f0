#include "game/frontend/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace pd {

PD_REGISTER(SceneLoader) {
  r.field("buildIndex", &SceneLoader::buildIndex)
      .field("loadOnStart", &SceneLoader::loadOnStart)
      .field("delay", &SceneLoader::delay)
      .op("Load", &SceneLoader::Load);
}

void SceneLoader::onStart() {
  if (loadOnStart) invoke("Load", delay);
}

void SceneLoader::Load() {
  Time::setTimeScale(1);
  Engine::current().scenes().load(buildIndex);
}

}  // namespace pd
