/*
 * Offers the scene one operation, skip, which loads the cut scene at once through the engine's
 * scene manager.
 */
#include "game/frontend/loding2.h"
#include "engine/core/Registry.h"
#include "game/core/SceneIndex.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace pd {

PD_REGISTER(loding2) { r.op("skip", &loding2::skip); }

void loding2::skip() { Engine::current().scenes().load(sceneIndex::CutScene); }

}  // namespace pd
