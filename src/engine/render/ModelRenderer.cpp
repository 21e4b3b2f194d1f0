/*
 * Turns an animation state into the coloured primitives of a horse or a humanoid. pieces() asks
 * pose() for the state, and pose() asks findAnimator() whether an animator drives the model or its
 * own state and time do. Enabled renderers register in a shared live list, which is how the render
 * system reaches them through all().
 */
#include "engine/render/ModelRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/HorseModel.h"
#include "engine/render/HumanoidModel.h"

#include <nlohmann/json.hpp>

namespace pd {

PD_REGISTER(ModelRenderer) {
  r.PD_FIELD(ModelRenderer, model)
      .PD_FIELD(ModelRenderer, color)
      .PD_FIELD(ModelRenderer, secondaryColor)
      .PD_FIELD(ModelRenderer, skinColor)
      .PD_FIELD(ModelRenderer, rifle)
      .PD_FIELD(ModelRenderer, state)
      .PD_FIELD(ModelRenderer, time)
      .PD_FIELD(ModelRenderer, cycleSeconds)
      .op("Play", &ModelRenderer::Play);
}

LiveList<ModelRenderer>& ModelRenderer::live() {
  // A function-local static is built on first use, so the list does not depend on the order in
  // which globals are initialised.
  static LiveList<ModelRenderer> list;
  return list;
}

ModelRenderer::~ModelRenderer() { live().remove(slot_); }
void ModelRenderer::onEnabled() {
  live().add(this, slot_);
  // Dropping the cached animator makes the next lookup search again, since the object may have a
  // different parent by then.
  animator_ = nullptr;
}
void ModelRenderer::onDisabled() { live().remove(slot_); }

void ModelRenderer::onFrame() {
  if (!findAnimator() && Engine::exists() && cycleSeconds > 0.0f) {
    // time counts passes, not seconds: with cycleSeconds 2, a frame of 0.5 s adds 0.25. The check
    // above keeps the divisor positive.
    time += float(Engine::current().clocks().deltaTime) / cycleSeconds;
  }
}

void ModelRenderer::Play(std::string stateName) {
  state = std::move(stateName);
  time = 0.0f;
}

Component* ModelRenderer::findAnimator() {
  if (Component* c = static_cast<Component*>(animator_.get())) return c;
  // Not cached when absent: the animator may be added later, and the walk up is only a few components.
  animator_ = nullptr;
  // The object's own components come before those of its ancestors, and within one object the
  // first match in component order wins.
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c.get() == this) continue;
      if (dynamic_cast<PoseSource*>(c.get()) ||
          (c->type().field("currentState") && c->type().field("normalizedTime"))) {
        animator_ = c.get();
        return c.get();
      }
    }
  }
  return nullptr;
}

PoseInput ModelRenderer::pose() {
  PoseInput p;
  Component* a = findAnimator();
  if (!a) {
    p.state = state;
    p.time = time;
    return p;
  }
  if (auto* source = dynamic_cast<PoseSource*>(a)) {
    p.state = source->poseState();
    p.time = source->poseTime();
    p.run = source->poseFlag("Run");
    p.back = source->poseFlag("Back");
    p.turnLeft = source->poseFlag("TurnLeft");
    p.turnRight = source->poseFlag("TurnRight");
    return p;
  }
  const TypeInfo& type = a->type();
  // An animator known only by its registered fields is read through JSON; a value of the wrong
  // type becomes an empty state or time 0.
  json s = type.field("currentState")->write(*a);
  json t = type.field("normalizedTime")->write(*a);
  p.state = s.is_string() ? s.get<std::string>() : "";
  p.time = t.is_number() ? t.get<float>() : 0.0f;
  if (model == "horse") {
    if (const OpDesc* get = type.op("GetBool"); get && get->arg == ArgKind::Text) {
      auto flag = [&](const char* name) {
        Arg v = get->call(*a, Arg{std::string(name)});
        return std::holds_alternative<bool>(v) && std::get<bool>(v);
      };
      p.run = flag("Run");
      p.back = flag("Back");
      p.turnLeft = flag("TurnLeft");
      p.turnRight = flag("TurnRight");
    }
  }
  return p;
}

// The vector is rebuilt on each call, so a returned reference shows the new pose after the next
// one. Any model name other than "horse" builds the humanoid.
const std::vector<ModelPiece>& ModelRenderer::pieces() {
  pieces_.clear();
  PoseInput p = pose();
  if (model == "horse") {
    HorseModel::Look look;
    look.coat = color;
    look.mane = secondaryColor;
    HorseModel::build(p, look, pieces_);
  } else {
    HumanoidModel::Look look;
    look.uniform = color;
    look.gear = secondaryColor;
    look.skin = skinColor;
    look.rifle = rifle;
    HumanoidModel::build(p, look, pieces_);
  }
  return pieces_;
}

}  // namespace pd
