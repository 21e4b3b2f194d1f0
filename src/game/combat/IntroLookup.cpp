/*
 * Finds the intro's objects, children and animators, turning a miss into null and a log line. The
 * functions that take an object accept null without logging, so calls can be nested: the first
 * miss is reported once and the outer calls pass it on silently.
 */
#include "game/combat/IntroLookup.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace pd {

SceneObject* IntroLookup::tagged(const std::string& tag, const char* step) {
  SceneObject* o = Engine::current().world().findWithTag(tag);
  if (!o) log::info("intro: {}: no active object tagged \"{}\", step skipped", step, tag);
  return o;
}

SceneObject* IntroLookup::child(SceneObject* parent, std::size_t index, const char* step) {
  if (!parent) return nullptr;
  // Indices start at 0, so a parent with four children fails from index 4 on.
  if (index < parent->childCount()) return parent->child(index);
  log::warn("intro: {}: \"{}\" has no child {}, step skipped", step, parent->name(), index);
  return nullptr;
}

Animator* IntroLookup::animator(SceneObject* o, const char* step) {
  if (!o) return nullptr;
  Animator* a = o->getComponent<Animator>();
  if (!a) log::warn("intro: {}: \"{}\" has no animator, step skipped", step, o->name());
  return a;
}

void IntroLookup::setBool(SceneObject* o, const char* parameter, bool value, const char* step) {
  if (Animator* a = animator(o, step)) a->SetBool(parameter, value);
}

void IntroLookup::show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace pd
