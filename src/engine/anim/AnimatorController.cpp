/*
 * Turns a controller's JSON description into a checked AnimatorController. Parameters are read
 * first, then states, the default and the transitions, since later parts look up earlier ones by
 * name and store their indices. Problems go into one shared list and reading carries on where it
 * can, so an author sees many at once; a single problem is enough for the result to hold no
 * controller. parse and load both feed fromDocument, which passes a readable document to fromJson
 * and puts the source name before the errors.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace pd {

namespace {

using json = nlohmann::json;

/// Collects errors with the JSON pointer where each was found.
struct Reader {
  // An entry in here makes fromJson drop the controller, so a reader may leave a placeholder such
  // as index -1 behind once it has reported the problem.
  std::vector<std::string> errors;
  void error(const std::string& where, const std::string& why) { errors.push_back(where + ": " + why); }

  // Returns true when `out` was written. A false result leaves `out` as it was, so callers keep
  // their default. An absent optional key is silent, while a present one that is empty or of the
  // wrong type is an error.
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
  // An absent key is no error here; a caller that needs the number reports that itself, as
  // readBlend does for "threshold".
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
  // The pointer refers into `obj`, so it must not outlive the document. Null stands for both an
  // absent key and a wrong type, and the wrong type has been reported by then.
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

// Linear search for the first match. The readers also call it while the list is still being
// filled, where -1 means the name is not defined yet; that is how duplicates are found.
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

namespace {

using ParamType = C::ParamType;
using Test = C::Test;

void readParameters(Reader& r, C& c, const json& d) {
  const json* params = r.array(d, "parameters", "", false);
  if (!params) return;
  for (std::size_t i = 0; i < params->size(); ++i) {
    const json& p = (*params)[i];
    const std::string at = "/parameters/" + std::to_string(i);
    if (!p.is_object()) {
      r.error(at, "must be an object");
      continue;
    }
    C::Parameter param;
    std::string type;
    if (!r.text(p, "name", at, param.name, true)) continue;
    if (c.parameterIndex(param.name) >= 0) r.error(at + "/name", "parameter \"" + param.name + "\" defined twice");
    // An unknown type leaves param.type at Bool. The parameter is still added below, so later uses
    // of its name are not reported as unknown on top of this error.
    if (r.text(p, "type", at, type, true) && !parseType(type, param.type))
      r.error(at + "/type", "must be \"bool\", \"float\" or \"trigger\", not \"" + type + "\"");
    if (auto it = p.find("default"); it != p.end()) {
      // Bools and triggers share the float storage as 0 or 1, so "default": true on a trigger
      // makes it start already set.
      if (param.type == ParamType::Float && it->is_number())
        param.defaultValue = it->get<float>();
      else if (param.type != ParamType::Float && it->is_boolean())
        param.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
      else
        r.error(at + "/default", param.type == ParamType::Float ? "must be a number" : "must be true or false");
    }
    c.parameters.push_back(param);
  }
}

/// A blend tree: a float parameter and the motions along it, sorted by threshold.
void readBlend(Reader& r, const C& c, const json& blend, const std::string& bat, C::State& state) {
  std::string pname;
  if (!blend.is_object()) {
    r.error(bat, "must be an object");
    return;
  }
  if (!r.text(blend, "parameter", bat, pname, true)) return;
  state.blendParameter = c.parameterIndex(pname);
  // The index test has to come first, as -1 must not be used to index the parameters.
  if (state.blendParameter < 0 || c.parameters[static_cast<std::size_t>(state.blendParameter)].type != ParamType::Float)
    r.error(bat + "/parameter", "no float parameter \"" + pname + "\"");
  const json* motions = r.array(blend, "motions", bat, true);
  if (!motions) return;
  for (std::size_t m = 0; m < motions->size(); ++m) {
    const std::string mat = bat + "/motions/" + std::to_string(m);
    C::Motion motion;
    if (!(*motions)[m].is_object()) {
      r.error(mat, "must be an object");
      continue;
    }
    r.text((*motions)[m], "name", mat, motion.name, true);
    if (!r.number((*motions)[m], "threshold", mat, motion.threshold)) r.error(mat, "missing \"threshold\"");
    state.motions.push_back(motion);
  }
  if (state.motions.empty()) r.error(bat + "/motions", "needs at least one motion");
  // blendWeights walks neighbouring pairs and needs rising thresholds. The sort is stable because
  // the order of motions with equal thresholds decides which of them gets the weight, and authored
  // order keeps that predictable.
  std::stable_sort(state.motions.begin(), state.motions.end(),
                   [](const C::Motion& a, const C::Motion& b) { return a.threshold < b.threshold; });
}

/// Named curves of [time, value] keys, each sorted by time.
void readCurves(Reader& r, const json& curves, const std::string& at, C::State& state) {
  if (!curves.is_object()) {
    r.error(at + "/curves", "must be an object of curves by name");
    return;
  }
  for (const auto& [cname, keys] : curves.items()) {
    const std::string cat = at + "/curves/" + cname;
    auto& curve = state.curves[cname];
    // An empty list is refused too. Keys read before a bad one stay in the curve, which has no
    // effect since the error discards the whole controller.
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
    // curveAt searches the keys in time order. Two keys at the same time keep their authored order
    // and make a step: [0.5, 0] followed by [0.5, 1] jumps from 0 to 1 at 0.5 seconds.
    std::stable_sort(curve.begin(), curve.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
}

void readState(Reader& r, C& c, const json& s, const std::string& at) {
  C::State state;
  if (!r.text(s, "name", at, state.name, true)) return;
  if (state.name == "*") r.error(at + "/name", "\"*\" is reserved for transitions from any state");
  if (c.stateIndex(state.name) >= 0) r.error(at + "/name", "state \"" + state.name + "\" defined twice");
  // An absent length keeps its default of 1 and skips the range test. Zero has to be refused
  // because the machine divides by the length to get the normalised time.
  if (r.number(s, "length", at, state.length) && !(state.length > 0.0f)) r.error(at + "/length", "must be above 0");
  r.flag(s, "loop", at, state.loop);
  if (r.number(s, "speed", at, state.speed) && state.speed < 0.0f) r.error(at + "/speed", "must not be negative");
  if (auto it = s.find("blend"); it != s.end()) readBlend(r, c, *it, at + "/blend", state);
  if (auto it = s.find("rootVelocity"); it != s.end()) {
    if (it->is_array() && it->size() == 3 &&
        std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); }))
      state.rootVelocity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else
      r.error(at + "/rootVelocity", "must be three numbers");
  }
  r.number(s, "rootTurn", at, state.rootTurn);
  if (auto it = s.find("curves"); it != s.end()) readCurves(r, *it, at, state);
  c.states.push_back(state);
}

void readStates(Reader& r, C& c, const json& d) {
  const json* states = r.array(d, "states", "", true);
  if (!states) return;
  if (states->empty()) r.error("/states", "needs at least one state");
  for (std::size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    const std::string at = "/states/" + std::to_string(i);
    if (!s.is_object())
      r.error(at, "must be an object");
    else
      readState(r, c, s, at);
  }
}

void readDefault(Reader& r, C& c, const json& d) {
  std::string def;
  // Without a "default" key defaultState stays 0, the first state read. The lookup below needs the
  // states to be in place already.
  if (!r.text(d, "default", "", def, false)) return;
  c.defaultState = c.stateIndex(def);
  if (c.defaultState < 0) {
    r.error("/default", "no state \"" + def + "\"");
    c.defaultState = 0;
  }
}

/// One condition of a transition; false when it is left out of the transition.
bool readCondition(Reader& r, const C& c, const json& cj, const std::string& cat, C::Condition& cond,
                   ParamType& type) {
  if (!cj.is_object()) {
    r.error(cat, "must be an object");
    return false;
  }
  std::string pname, test;
  if (!r.text(cj, "parameter", cat, pname, true)) return false;
  cond.parameter = c.parameterIndex(pname);
  if (cond.parameter < 0) {
    r.error(cat + "/parameter", "no parameter \"" + pname + "\"");
    return false;
  }
  type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
  // The test may be left out where the parameter's type says it: a trigger fires, a bool is true.
  if (!r.text(cj, "test", cat, test, false))
    test = type == ParamType::Trigger ? "trigger" : type == ParamType::Bool ? "true" : "";
  // A float without a stated test arrives here as an empty text, which parseTest refuses; that is
  // what picks the first of the two messages below.
  if (!parseTest(test, cond.test)) {
    r.error(cat + "/test", test.empty() ? "a float needs \"greater\" or \"less\""
                                        : "must be true, false, greater, less or trigger, not \"" + test + "\"");
    return false;
  }
  // Pairs the parameter's type with the tests that make sense for it: "greater" on a bool is a
  // known test but is turned down here.
  const bool fits = type == ParamType::Trigger ? cond.test == Test::Trigger
                    : type == ParamType::Bool  ? (cond.test == Test::IsTrue || cond.test == Test::IsFalse)
                                               : (cond.test == Test::Greater || cond.test == Test::Less);
  if (!fits) r.error(cat + "/test", "\"" + test + "\" does not apply to parameter \"" + pname + "\"");
  if (type == ParamType::Float && !r.number(cj, "value", cat, cond.value)) r.error(cat, "missing \"value\"");
  return true;
}

C::Transition readTransition(Reader& r, const C& c, const json& t, const std::string& at) {
  C::Transition tr;
  std::string from, to;
  // "*" skips the lookup and leaves `from` at -1, the mark for any state. An unknown name gives -1
  // as well, but together with an error that discards the controller.
  if (r.text(t, "from", at, from, true) && from != "*") {
    tr.from = c.stateIndex(from);
    if (tr.from < 0) r.error(at + "/from", "no state \"" + from + "\"");
  }
  if (r.text(t, "to", at, to, true)) {
    tr.to = c.stateIndex(to);
    if (tr.to < 0) r.error(at + "/to", "no state \"" + to + "\"");
  }
  float exit = 0.0f;
  // Read through a local because exitTime is optional: it is filled when the key holds a number,
  // so an authored 0 differs from having no exit time.
  if (r.number(t, "exitTime", at, exit)) {
    if (exit < 0.0f) r.error(at + "/exitTime", "must not be negative");
    tr.exitTime = exit;
  }
  if (r.number(t, "duration", at, tr.duration) && tr.duration < 0.0f) r.error(at + "/duration", "must not be negative");
  bool hasTrigger = false;
  if (const json* conds = r.array(t, "conditions", at, false)) {
    for (std::size_t k = 0; k < conds->size(); ++k) {
      C::Condition cond;
      ParamType type = ParamType::Bool;
      if (!readCondition(r, c, (*conds)[k], at + "/conditions/" + std::to_string(k), cond, type)) continue;
      hasTrigger = hasTrigger || type == ParamType::Trigger;
      tr.conditions.push_back(cond);
    }
  }
  if (tr.conditions.empty() && !tr.exitTime) r.error(at, "needs a condition or an exit time, or it would fire every frame");
  // A trigger is used up by firing, so restarting the state it leads to cannot repeat by itself.
  tr.toSelf = hasTrigger;
  // An authored value overrides the default worked out above. Without a trigger that default is
  // false, since an any-state transition whose bool stays true would otherwise restart its own
  // state on update after update.
  r.flag(t, "toSelf", at, tr.toSelf);
  return tr;
}

/// The transitions in priority order: those from any state first, then the rest as authored.
void readTransitions(Reader& r, C& c, const json& d) {
  std::vector<C::Transition> fromAny, fromStates;
  if (const json* transitions = r.array(d, "transitions", "", false)) {
    for (std::size_t i = 0; i < transitions->size(); ++i) {
      const json& t = (*transitions)[i];
      const std::string at = "/transitions/" + std::to_string(i);
      if (!t.is_object()) {
        r.error(at, "must be an object");
        continue;
      }
      C::Transition tr = readTransition(r, c, t, at);
      (tr.from < 0 ? fromAny : fromStates).push_back(std::move(tr));
    }
  }
  // The machine takes the first transition that fits, so list order is priority. A file with Idle
  // to Run, * to Hurt, Run to Idle ends up as * to Hurt, Idle to Run, Run to Idle.
  c.transitions = std::move(fromAny);
  c.transitions.insert(c.transitions.end(), fromStates.begin(), fromStates.end());
}

}  // namespace

AnimatorController::ParseResult AnimatorController::fromJson(const json& d) {
  // The empty pointer in front of the colon stands for the document root; fromDocument relies on
  // that leading colon.
  if (!d.is_object()) return {nullptr, {": a controller must be a JSON object"}};
  Reader r;
  auto c = std::make_shared<AnimatorController>();
  readParameters(r, *c, d);
  readStates(r, *c, d);
  readDefault(r, *c, d);
  readTransitions(r, *c, d);
  if (!r.errors.empty()) return {nullptr, std::move(r.errors)};
  return {std::move(c), {}};
}

AnimatorController::ParseResult AnimatorController::fromDocument(const Result<json>& document,
                                                                 const std::string& sourceName) {
  if (!document) return {nullptr, {sourceName + ": not valid JSON (" + document.error() + ")"}};
  ParseResult result = fromJson(*document);
  // Errors at the root start with a colon and join the name directly, as in "horse.json: missing
  // ...". Others get a separator first, as in "horse.json: /states/0/name: ...".
  for (auto& e : result.errors) e = sourceName + (e.starts_with(":") ? e : ": " + e);
  return result;
}

AnimatorController::ParseResult AnimatorController::parse(std::string_view text, const std::string& sourceName) {
  return fromDocument(parseJsonLimited(text, kLimits), sourceName);
}

AnimatorController::ParseResult AnimatorController::load(const std::filesystem::path& file) {
  return fromDocument(loadJsonFile(file, kLimits), file.string());
}

}  // namespace pd
