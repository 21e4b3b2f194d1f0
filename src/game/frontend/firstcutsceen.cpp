/*
 * Plays the pictures from one timed routine begun at start, hiding each before the next appears.
 * The routine loads no scene itself, so only skip moves the game on.
 */
#include "game/frontend/firstcutsceen.h"
#include "engine/core/Registry.h"
#include "game/core/SceneIndex.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Show.h"

namespace pd {

PD_REGISTER(firstcutsceen) {
  r.PD_FIELD(firstcutsceen, Image1)
      .PD_FIELD(firstcutsceen, Image2)
      .PD_FIELD(firstcutsceen, Image3)
      .op("skip", &firstcutsceen::skip);
}

void firstcutsceen::onStart() { startRoutine(run()); }

Routine firstcutsceen::run() {
  // Images 2 and 3 are not hidden here, so they must start hidden.
  show(Image1, true);
  co_await seconds(6);
  show(Image1, false);
  show(Image2, true);
  co_await seconds(7);
  show(Image2, false);
  show(Image3, true);
}

void firstcutsceen::skip() { Engine::current().scenes().load(sceneIndex::CutScene); }

}  // namespace pd
