#include "game/frontend/firstcutsceen.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Show.h"

namespace pd {

PD_REGISTER(firstcutsceen) {
  r.field("Image1", &firstcutsceen::Image1)
      .field("Image2", &firstcutsceen::Image2)
      .field("Image3", &firstcutsceen::Image3)
      .op("skip", &firstcutsceen::skip);
}

void firstcutsceen::onStart() { startRoutine(run()); }

Routine firstcutsceen::run() {
  show(Image1, true);
  co_await seconds(6);
  show(Image1, false);
  show(Image2, true);
  co_await seconds(7);
  show(Image2, false);
  show(Image3, true);
}

void firstcutsceen::skip() { Engine::current().scenes().load(2); }

}  // namespace pd
