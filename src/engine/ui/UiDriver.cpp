/*
 * Carries out automation commands on widgets and reads their state back as text. Commands that
 * operate a widget find a component on the object, pass it through refuse() and then call its
 * registered operations or, for a slider, its setter. Queries skip that check, so they also answer
 * for hidden widgets. Failures come back as a reason in the reply.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace pd {

namespace {

std::string boolText(bool b) { return b ? "true" : "false"; }

// The widget's own interactable switch, when its type registers one.
std::optional<bool> ownInteractable(const Component& c) {
  if (const FieldDesc* f = c.type().field("interactable"); f && f->kind == std::string("bool")) return f->write(c).get<bool>();
  return std::nullopt;
}

// The first enabled component there with all of these operations.
Component* withOps(SceneObject& o, std::initializer_list<const char*> ops) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    bool all = true;
    for (const char* op : ops) all = all && c->type().op(op);
    if (all) return c.get();
  }
  return nullptr;
}

// Checks that a widget can be operated now; the reason when not.
std::string refuse(SceneObject* o, Component* c, const char* what) {
  // The order matters: the later checks use the object, then the component. An empty result means
  // the widget may be operated, and a widget with no switch of its own counts as switched on.
  if (!o) return "no such object";
  if (!o->activeInHierarchy()) return "hidden: " + o->path();
  if (!c) return std::string("no ") + what + " at " + o->path();
  if (!ownInteractable(*c).value_or(true) || !GroupState::of(*o).interactable) return "not interactable: " + o->path();
  return {};
}

Component* pressable(SceneObject* o) { return o ? withOps(*o, {"Press", "Release"}) : nullptr; }

}  // namespace

UiReply UiDriver::tap(SceneObject* o) {
  Component* c = pressable(o);
  // Click is the fallback for objects without a component that has both Press and Release, such as
  // one holding a Toggle.
  if (!c && o) c = withOps(*o, {"Click"});
  if (auto why = refuse(o, c, "button"); !why.empty()) return UiReply::fail(why);
  Ref<Component> keep(c);
  if (c->type().op("Press") && c->type().op("Release")) {
    c->call("Press");
    // Press can run code that removes the component, so the reference is tested again before
    // Release.
    if (keep) keep->call("Release");
  } else {
    c->call("Click");
  }
  return UiReply::done();
}

UiReply UiDriver::press(SceneObject* o) {
  Component* c = pressable(o);
  if (auto why = refuse(o, c, "button"); !why.empty()) return UiReply::fail(why);
  c->call("Press");
  return UiReply::done();
}

UiReply UiDriver::release(SceneObject* o) {
  Component* c = pressable(o);
  // Letting go is allowed even after the button was hidden or switched off, so nothing stays held.
  if (!o) return UiReply::fail("no such object");
  if (!c) return UiReply::fail("no button at " + o->path());
  c->call("Release");
  return UiReply::done();
}

UiReply UiDriver::slide(SceneObject* o, float value) {
  Slider* s = o ? o->getComponent<Slider>() : nullptr;
  if (auto why = refuse(o, s, "slider"); !why.empty()) return UiReply::fail(why);
  // Goes through the slider's own limits: 2 sent to a slider from 0 to 1 sets 1, and the event
  // stays silent if it was already at 1.
  s->setValue(value);
  return UiReply::done();
}

UiReply UiDriver::text(SceneObject* o) {
  if (!o) return UiReply::fail("no such object");
  Text* t = o->getComponent<Text>();
  if (!t) t = o->getComponentInChildren<Text>(true);
  if (!t) return UiReply::fail("no text at " + o->path());
  return UiReply::done(json(t->text).dump());
}

UiReply UiDriver::interactable(SceneObject* o) {
  if (!o) return UiReply::fail("no such object");
  const bool groups = GroupState::of(*o).interactable;
  // The first component with a registered switch decides, combined with the groups on and above
  // the object.
  for (auto& c : o->components())
    if (auto own = ownInteractable(*c)) return UiReply::done(boolText(*own && groups));
  if (o->getComponent<PanelGroup>()) return UiReply::done(boolText(groups));
  return UiReply::fail("no widget at " + o->path());
}

UiReply UiDriver::opacity(SceneObject* o) {
  if (!o) return UiReply::fail("no such object");
  // This is the group's own value, not the product with its parents: a group at 0.5 inside another
  // at 0.5 prints 0.5.
  if (auto* g = o->getComponent<PanelGroup>()) return UiReply::done(formatNumber(g->alpha));
  if (auto* g = o->getComponent<Graphic>()) return UiReply::done(formatNumber(g->color.a));
  return UiReply::fail("no panel group or graphic at " + o->path());
}

UiReply UiDriver::fill(SceneObject* o) {
  if (!o) return UiReply::fail("no such object");
  // Prints the limited amount, so a stored 1.4 reads as 1.
  if (auto* img = o->getComponent<UiImage>()) return UiReply::done(formatNumber(img->shownFill()));
  return UiReply::fail("no image at " + o->path());
}

}  // namespace pd
