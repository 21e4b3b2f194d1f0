#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pd {

namespace {

using json = nlohmann::json;

/// Collects errors with the JSON pointer where each was found.
struct Reader {
  std::vector<std::string> errors;
  void error(const std::string& where, const std::string& why) { errors.push_back(where + ": " + why); }

  bool text(const json& obj, const char* key, const std::string& where, std::string& out, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) error(where, std::string("missing \"") + key + "\"");
      return false;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      error(where + "/" + key, "must be a non-empty text");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  bool number(const json& obj, const char* key, const std::string& where, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      error(where + "/" + key, "must be a number");
      return false;
    }
    out = it->get<float>();
    return true;
  }
  bool flag(const json& obj, const char* key, const std::string& where, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (!it->is_boolean()) {
      error(where + "/" + key, "must be true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  const json* array(const json& obj, const char* key, const std::string& where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) error(where, std::string("missing \"") + key + "\"");
      return nullptr;
    }
    if (!it->is_array()) {
      error(where + "/" + key, "must be an array");
      return nullptr;
    }
    return &*it;
  }
};

using C = AnimatorController;

bool parseType(const std::string& s, C::ParamType& out) {
  if (s == "bool")
    out = C::ParamType::Bool;
  else if (s == "float")
    out = C::ParamType::Float;
  else if (s == "trigger")
    out = C::ParamType::Trigger;
  else
    return false;
  return true;
}

bool parseTest(const std::string& s, C::Test& out) {
  if (s == "true")
    out = C::Test::IsTrue;
  else if (s == "false")
    out = C::Test::IsFalse;
  else if (s == "greater")
    out = C::Test::Greater;
  else if (s == "less")
    out = C::Test::Less;
  else if (s == "trigger")
    out = C::Test::Trigger;
  else
    return false;
  return true;
}

}  // namespace

int AnimatorController::parameterIndex(const std::string& name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::stateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorController::ParseResult AnimatorController::fromJson(const json& d) {
  Reader r;
  auto c = std::make_shared<AnimatorController>();
  if (!d.is_object()) return {nullptr, {": a controller must be a JSON object"}};

  if (const json* params = r.array(d, "parameters", "", false)) {
    for (std::size_t i = 0; i < params->size(); ++i) {
      const json& p = (*params)[i];
      const std::string at = "/parameters/" + std::to_string(i);
      if (!p.is_object()) {
        r.error(at, "must be an object");
        continue;
      }
      Parameter param;
      std::string type;
      if (!r.text(p, "name", at, param.name, true)) continue;
      if (c->parameterIndex(param.name) >= 0) r.error(at + "/name", "parameter \"" + param.name + "\" defined twice");
      if (r.text(p, "type", at, type, true) && !parseType(type, param.type))
        r.error(at + "/type", "must be \"bool\", \"float\" or \"trigger\", not \"" + type + "\"");
      if (auto it = p.find("default"); it != p.end()) {
        if (param.type == ParamType::Float && it->is_number())
          param.defaultValue = it->get<float>();
        else if (param.type != ParamType::Float && it->is_boolean())
          param.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
        else
          r.error(at + "/default", param.type == ParamType::Float ? "must be a number" : "must be true or false");
      }
      c->parameters.push_back(param);
    }
  }

  const json* states = r.array(d, "states", "", true);
  if (states && states->empty()) r.error("/states", "needs at least one state");
  if (states) {
    for (std::size_t i = 0; i < states->size(); ++i) {
      const json& s = (*states)[i];
      const std::string at = "/states/" + std::to_string(i);
      if (!s.is_object()) {
        r.error(at, "must be an object");
        continue;
      }
      State state;
      if (!r.text(s, "name", at, state.name, true)) continue;
      if (state.name == "*") r.error(at + "/name", "\"*\" is reserved for transitions from any state");
      if (c->stateIndex(state.name) >= 0) r.error(at + "/name", "state \"" + state.name + "\" defined twice");
      if (r.number(s, "length", at, state.length) && !(state.length > 0.0f)) r.error(at + "/length", "must be above 0");
      r.flag(s, "loop", at, state.loop);
      if (r.number(s, "speed", at, state.speed) && state.speed < 0.0f) r.error(at + "/speed", "must not be negative");
      if (auto it = s.find("blend"); it != s.end()) {
        const std::string bat = at + "/blend";
        std::string pname;
        if (!it->is_object()) {
          r.error(bat, "must be an object");
        } else if (r.text(*it, "parameter", bat, pname, true)) {
          state.blendParameter = c->parameterIndex(pname);
          if (state.blendParameter < 0 ||
              c->parameters[static_cast<std::size_t>(state.blendParameter)].type != ParamType::Float)
            r.error(bat + "/parameter", "no float parameter \"" + pname + "\"");
          if (const json* motions = r.array(*it, "motions", bat, true)) {
            for (std::size_t m = 0; m < motions->size(); ++m) {
              const std::string mat = bat + "/motions/" + std::to_string(m);
              Motion motion;
              if (!(*motions)[m].is_object()) {
                r.error(mat, "must be an object");
                continue;
              }
              r.text((*motions)[m], "name", mat, motion.name, true);
              if (!r.number((*motions)[m], "threshold", mat, motion.threshold)) r.error(mat, "missing \"threshold\"");
              state.motions.push_back(motion);
            }
            if (state.motions.empty()) r.error(bat + "/motions", "needs at least one motion");
            std::stable_sort(state.motions.begin(), state.motions.end(),
                             [](const Motion& a, const Motion& b) { return a.threshold < b.threshold; });
          }
        }
      }
      if (auto it = s.find("rootVelocity"); it != s.end()) {
        if (it->is_array() && it->size() == 3 &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); }))
          state.rootVelocity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else
          r.error(at + "/rootVelocity", "must be three numbers");
      }
      r.number(s, "rootTurn", at, state.rootTurn);
      if (auto it = s.find("curves"); it != s.end()) {
        if (!it->is_object())
          r.error(at + "/curves", "must be an object of curves by name");
        else
          for (const auto& [cname, keys] : it->items()) {
            const std::string cat = at + "/curves/" + cname;
            auto& curve = state.curves[cname];
            bool ok = keys.is_array() && !keys.empty();
            if (ok)
              for (const auto& k : keys) {
                if (!(k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())) {
                  ok = false;
                  break;
                }
                curve.emplace_back(k[0].get<float>(), k[1].get<float>());
              }
            if (!ok) r.error(cat, "must be a list of [time, value] pairs");
            std::stable_sort(curve.begin(), curve.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
          }
      }
      c->states.push_back(state);
    }
  }

  std::string def;
  if (r.text(d, "default", "", def, false)) {
    c->defaultState = c->stateIndex(def);
    if (c->defaultState < 0) {
      r.error("/default", "no state \"" + def + "\"");
      c->defaultState = 0;
    }
  }

  std::vector<Transition> fromAny, fromStates;
  if (const json* transitions = r.array(d, "transitions", "", false)) {
    for (std::size_t i = 0; i < transitions->size(); ++i) {
      const json& t = (*transitions)[i];
      const std::string at = "/transitions/" + std::to_string(i);
      if (!t.is_object()) {
        r.error(at, "must be an object");
        continue;
      }
      Transition tr;
      std::string from, to;
      if (r.text(t, "from", at, from, true) && from != "*") {
        tr.from = c->stateIndex(from);
        if (tr.from < 0) r.error(at + "/from", "no state \"" + from + "\"");
      }
      if (r.text(t, "to", at, to, true)) {
        tr.to = c->stateIndex(to);
        if (tr.to < 0) r.error(at + "/to", "no state \"" + to + "\"");
      }
      float exit = 0.0f;
      if (r.number(t, "exitTime", at, exit)) {
        if (exit < 0.0f) r.error(at + "/exitTime", "must not be negative");
        tr.exitTime = exit;
      }
      if (r.number(t, "duration", at, tr.duration) && tr.duration < 0.0f)
        r.error(at + "/duration", "must not be negative");
      bool hasTrigger = false;
      if (const json* conds = r.array(t, "conditions", at, false)) {
        for (std::size_t k = 0; k < conds->size(); ++k) {
          const json& cj = (*conds)[k];
          const std::string cat = at + "/conditions/" + std::to_string(k);
          if (!cj.is_object()) {
            r.error(cat, "must be an object");
            continue;
          }
          Condition cond;
          std::string pname, test;
          if (!r.text(cj, "parameter", cat, pname, true)) continue;
          cond.parameter = c->parameterIndex(pname);
          if (cond.parameter < 0) {
            r.error(cat + "/parameter", "no parameter \"" + pname + "\"");
            continue;
          }
          const ParamType type = c->parameters[static_cast<std::size_t>(cond.parameter)].type;
          // The test may be left out where the parameter's type says it: a trigger fires, a bool is true.
          if (!r.text(cj, "test", cat, test, false))
            test = type == ParamType::Trigger ? "trigger" : type == ParamType::Bool ? "true" : "";
          if (!parseTest(test, cond.test)) {
            r.error(cat + "/test", test.empty()
                                       ? "a float needs \"greater\" or \"less\""
                                       : "must be true, false, greater, less or trigger, not \"" + test + "\"");
            continue;
          }
          const bool fits = type == ParamType::Trigger ? cond.test == Test::Trigger
                            : type == ParamType::Bool  ? (cond.test == Test::IsTrue || cond.test == Test::IsFalse)
                                                       : (cond.test == Test::Greater || cond.test == Test::Less);
          if (!fits) r.error(cat + "/test", "\"" + test + "\" does not apply to parameter \"" + pname + "\"");
          if (type == ParamType::Float && !r.number(cj, "value", cat, cond.value)) r.error(cat, "missing \"value\"");
          hasTrigger = hasTrigger || type == ParamType::Trigger;
          tr.conditions.push_back(cond);
        }
      }
      if (tr.conditions.empty() && !tr.exitTime)
        r.error(at, "needs a condition or an exit time, or it would fire every frame");
      // A trigger is used up by firing, so restarting the state it leads to cannot repeat by itself.
      tr.toSelf = hasTrigger;
      r.flag(t, "toSelf", at, tr.toSelf);
      (tr.from < 0 ? fromAny : fromStates).push_back(tr);
    }
  }
  c->transitions = std::move(fromAny);
  c->transitions.insert(c->transitions.end(), fromStates.begin(), fromStates.end());

  if (!r.errors.empty()) return {nullptr, std::move(r.errors)};
  return {std::move(c), {}};
}

AnimatorController::ParseResult AnimatorController::parse(const std::string& text, const std::string& sourceName) {
  ParseResult result;
  json d;
  try {
    d = json::parse(text);
  } catch (const json::exception& e) {
    result.errors.push_back(sourceName + ": not valid JSON (" + e.what() + ")");
    return result;
  }
  result = fromJson(d);
  for (auto& e : result.errors) e = sourceName + (e.starts_with(":") ? e : ": " + e);
  return result;
}

}  // namespace pd
