/*
 * Hands each widget command to UiDriver and turns its reply into an answer, while touches go to
 * Input once their phase word has been parsed.
 */
#include "engine/automation/UiWidgetCommands.h"

#include "engine/input/Input.h"
#include "engine/ui/UiDriver.h"

namespace pd {
namespace {
// A good reply passes on its value, a bad one its error text, so the driver's user sees UiDriver's
// own reason.
Answer toAnswer(const UiReply& r) { return r.ok() ? Answer::value(r.value) : Answer::fail(r.error); }
}  // namespace

Answer UiWidgetCommands::tap(SceneObject& o) { return toAnswer(UiDriver::tap(&o)); }
Answer UiWidgetCommands::press(SceneObject& o) { return toAnswer(UiDriver::press(&o)); }
Answer UiWidgetCommands::release(SceneObject& o) { return toAnswer(UiDriver::release(&o)); }
Answer UiWidgetCommands::slide(SceneObject& o, float value) { return toAnswer(UiDriver::slide(&o, value)); }
Answer UiWidgetCommands::text(SceneObject& o) { return toAnswer(UiDriver::text(&o)); }
Answer UiWidgetCommands::interactable(SceneObject& o) { return toAnswer(UiDriver::interactable(&o)); }
Answer UiWidgetCommands::opacity(SceneObject& o) { return toAnswer(UiDriver::opacity(&o)); }
Answer UiWidgetCommands::fill(SceneObject& o) { return toAnswer(UiDriver::fill(&o)); }

Answer UiWidgetCommands::touch(int id, const std::string& phase, float x, float y) {
  auto p = parseTouchPhase(phase);
  // Refused before anything is injected, so a misspelt phase leaves the touch input as it was.
  if (!p) return Answer::fail("unknown touch phase \"" + phase + "\"");
  Input::injectTouch(id, *p, x, y);
  return Answer::done();
}

}  // namespace pd
