#include "game/frontend/firstcutsceen.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace pd {

PD_REGISTER(firstcutsceen) {
  r.field("Image1", &firstcutsceen::Image1)
      .field("Image2", &firstcutsceen::Image2)
      .field("Image3", &firstcutsceen::Image3)
      .op("skip", &firstcutsceen::skip);
}

namespace {
void setShown(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->setActive(on);
}
}  // namespace

void firstcutsceen::onStart() { startRoutine(run()); }

Routine firstcutsceen::run() {
  setShown(Image1, true);
  co_await seconds(6);
  setShown(Image1, false);
  setShown(Image2, true);
  co_await seconds(7);
  setShown(Image2, false);
  setShown(Image3, true);
}

void firstcutsceen::skip() { Engine::current().scenes().load(2); }

}  // namespace pd
