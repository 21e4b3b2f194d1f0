/*
 * Runs text commands against a live engine and gives one Answer for each. A line goes from execute
 * through CommandLine::parse to run, which finds the handler in commands_, checks the word count
 * and calls it; expect enters run a second time with the command it wraps. Handlers that take a
 * path resolve it first and pass the resolver's reason on when that fails. Game time moves only
 * inside commands that advance the engine, such as frames and wait, so a script decides when the
 * game runs. The table is filled once, in the constructor.
 */
#include "engine/automation/Driver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/automation/AnswerFormat.h"
#include "engine/automation/ObjectPath.h"
#include "engine/automation/UiWidgetCommands.h"
#include "engine/automation/WidgetCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/os/OS.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace pd {
namespace {

// The whole word has to be consumed: "12x", "+5", an empty word and a value beyond 64 bits all
// give nullopt.
std::optional<int64_t> parseInteger(const std::string& s) {
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// from_chars also accepts "inf" and "nan", so finiteness is tested separately. Callers can then
// check ranges with plain comparisons, which a NaN would slip through.
std::optional<double> parseNumber(const std::string& s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

const char* kindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "nothing";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Text: return "a text";
  }
  return "?";
}

// Resolves references written in `set` values with the driver's own path forms.
class DriverFieldContext final : public FieldContext {
 public:
  explicit DriverFieldContext(const World& world) : world_(world) {}
  bool validateOnly() const override { return false; }
  // A null type accepts whichever object the path finds. With a type, the object must carry that
  // component, but the reference handed out is still to the object itself.
  bool resolve(const std::string& path, const TypeInfo* type, Ref<Object>& out) override {
    std::string why;
    SceneObject* o = ObjectPath::resolve(world_, path, why);
    if (!o) {
      error(why);
      return false;
    }
    if (type && !ObjectPath::component(*o, *type)) {
      error(o->path() + " has no " + type->name + " component");
      return false;
    }
    out = Ref<Object>(static_cast<Object*>(o));
    return true;
  }

 private:
  const World& world_;
};

// Needs at least one error, since it reads the front of the list. Three errors give the first one
// followed by "(and 2 more)".
std::string describeErrors(const std::vector<SceneError>& errors) {
  std::string s = errors.front().describe();
  if (errors.size() > 1) s += " (and " + std::to_string(errors.size() - 1) + " more)";
  return s;
}

// Describes an object and its subtree, writing most properties only when they differ from the
// usual case: no tag entry means "Untagged", and no persistent entry means false. Children being
// destroyed are left out.
nlohmann::ordered_json dumpObject(const SceneObject& o, int depth) {
  nlohmann::ordered_json j = {{"name", o.name()}, {"active", o.activeSelf()}};
  // Tells an object that is itself active but switched off by an ancestor from one that was
  // deactivated directly, which shows "active": false instead.
  if (o.activeSelf() && !o.activeInHierarchy()) j["hiddenByParent"] = true;
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (o.persistent()) j["persistent"] = true;
  nlohmann::ordered_json comps = nlohmann::ordered_json::array();
  for (auto& c : o.components()) {
    // An enabled component is just its type name; a disabled one becomes a small object, so
    // readers of the array must expect both shapes.
    if (c->enabled()) comps.push_back(c->type().name);
    else comps.push_back(nlohmann::ordered_json{{"type", c->type().name}, {"enabled", false}});
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  if (o.childCount() > 0) {
    // Bounds the recursion. The starting object has depth 0, so one at depth 64 that has children
    // prints "..." in their place.
    if (depth >= 64) {
      j["children"] = "...";
    } else {
      nlohmann::ordered_json kids = nlohmann::ordered_json::array();
      for (auto* ch : o.children())
        if (!ch->destroying()) kids.push_back(dumpObject(*ch, depth + 1));
      j["children"] = std::move(kids);
    }
  }
  return j;
}

}  // namespace

// The handlers registered here capture this, so a Driver has to stay at the same address for as
// long as its table is used.
Driver::Driver(Engine& engine, PrefsStore* prefs) : engine_(engine), prefs_(prefs) {
  static UiWidgetCommands ui;  // stateless: every driver may share it
  widgets_ = &ui;
  defineAll();
}
Driver::~Driver() = default;

// Without a store of its own, the driver works on the shared instance.
PrefsStore& Driver::prefs() const { return prefs_ ? *prefs_ : PrefsStore::instance(); }

// True after the quit command, and also when something else asked the engine to quit.
bool Driver::finished() const { return quit_ || engine_.quitRequested(); }

// Both word limits include the command name, so "load INDEX-or-NAME" is 2 and 2. Defining a name
// again replaces its earlier entry.
void Driver::define(const std::string& name, std::string usage, size_t minWords, size_t maxWords, Handler run) {
  commands_[name] = Command{std::move(usage), minWords, maxWords, std::move(run)};
}

void Driver::defineAll() {
  // One handler serves all the widget verbs; widget reads the verb back from the first word.
  auto widgetCmd = [this](const CommandLine& c) { return widget(c); };
  define("load", "load INDEX-or-NAME", 2, 2, [this](auto& c) { return load(c); });
  define("scene", "scene", 1, 1, [this](auto&) {
    return Answer::value(std::to_string(engine_.scenes().activeIndex()) + " " +
                         AnswerFormat::text(engine_.scenes().activeName()));
  });
  define("frames", "frames N", 2, 2, [this](auto& c) { return frames(c); });
  define("wait", "wait SECONDS", 2, 2, [this](auto& c) { return wait(c, false); });
  define("realwait", "realwait SECONDS", 2, 2, [this](auto& c) { return wait(c, true); });
  define("tap", "tap PATH", 2, 2, widgetCmd);
  define("press", "press PATH", 2, 2, widgetCmd);
  define("release", "release PATH", 2, 2, widgetCmd);
  define("slide", "slide PATH VALUE", 3, 3, widgetCmd);
  define("text", "text PATH", 2, 2, widgetCmd);
  define("interactable", "interactable PATH", 2, 2, widgetCmd);
  define("opacity", "opacity PATH", 2, 2, widgetCmd);
  define("fill", "fill PATH", 2, 2, widgetCmd);
  define("touch", "touch ID PHASE X Y", 5, 5, [this](auto& c) { return touch(c); });
  define("active", "active PATH", 2, 2, [this](auto& c) {
    Answer err;
    SceneObject* o = object(c[1], err);
    return o ? Answer::value(o->activeSelf() ? "true" : "false") : err;
  });
  define("position", "position PATH", 2, 2, [this](auto& c) {
    Answer err;
    SceneObject* o = object(c[1], err);
    return o ? Answer::value(AnswerFormat::vector(o->position())) : err;
  });
  // The handler is shared by both verbs and looks at the first word to tell show from hide, so it
  // need not capture the loop variable.
  for (const char* verb : {"show", "hide"})
    define(verb, std::string(verb) + " PATH", 2, 2, [this](auto& c) {
      Answer err;
      SceneObject* o = object(c[1], err);
      if (!o) return err;
      o->setActive(c[0].text == "show");
      return Answer::done();
    });
  define("count", "count @Type|#tag|NAME", 2, 2, [this](auto& c) { return count(c); });
  define("call", "call PATH OPERATION [ARG]", 3, 4, [this](auto& c) { return call(c); });
  define("field", "field PATH-or-- COMPONENT FIELD", 4, 4, [this](auto& c) { return field(c); });
  // There is no upper limit because the value may contain spaces; setField takes it as raw text
  // from the fifth word on.
  define("set", "set PATH-or-- COMPONENT FIELD VALUE", 5, SIZE_MAX, [this](auto& c) { return setField(c); });
  define("pref", "pref get int/float/text KEY [DEFAULT] | pref set int/float/text KEY VALUE | pref has KEY | pref delete KEY",
         3, 5, [this](auto& c) { return pref(c); });
  define("timescale", "timescale [VALUE]", 1, 2, [this](auto& c) { return timescale(c); });
  define("time", "time [game|real|delta|frame]", 1, 2, [this](auto& c) { return time(c); });
  define("log", "log", 1, 1, [](auto&) {
    nlohmann::json lines = nlohmann::json::array();
    for (auto& l : log::takeLines()) lines.push_back(l);
    return Answer::value(AnswerFormat::json(lines));
  });
  define("dump", "dump [PATH]", 1, 2, [this](auto& c) { return dump(c); });
  define("audio", "audio [COUNT]", 1, 2, [this](auto& c) { return audio(c); });
  define("screenshot", "screenshot FILE.png", 2, 2, [this](auto& c) {
    if (!screenshooter_) return Answer::fail("screenshot needs a window (run the script with --window)");
    // The hook reports success with an empty string and failure with the reason.
    const std::string why = screenshooter_(c[1].text);
    return why.empty() ? Answer::done() : Answer::fail(why);
  });
  define("os", "os", 1, 1, [](auto&) { return Answer::value(AnswerFormat::json(OS::takeRecord().toJson())); });
  // Three words are the shortest valid form, as in "expect log =", where nothing after the sign
  // stands for an empty result.
  define("expect", "expect COMMAND... = VALUE", 3, SIZE_MAX, [this](auto& c) { return expect(c); });
  define("quit", "quit", 1, 1, [this](auto&) { return quit(); });
  define("help", "help", 1, 1, [this](auto&) { return help(); });
}

// Blank lines and lines whose first visible character is # give nullopt, so the caller can tell
// "nothing to answer" from a command that succeeded without a value.
std::optional<Answer> Driver::execute(std::string_view line) {
  size_t start = line.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || line[start] == '#') return std::nullopt;
  std::string error;
  auto command = CommandLine::parse(line, error);
  if (!command) return Answer::fail(error);
  return run(*command);
}

// The word count is checked before the handler runs, so handlers may index words up to their
// minimum without looking. Words beyond that minimum need a size check in the handler.
Answer Driver::run(const CommandLine& c) {
  if (c.empty()) return Answer::fail("empty command");
  auto it = commands_.find(c[0].text);
  if (it == commands_.end()) return Answer::fail("unknown command \"" + AnswerFormat::excerpt(c[0].text) + "\" (try help)");
  const Command& cmd = it->second;
  if (c.size() < cmd.minWords || c.size() > cmd.maxWords) return Answer::fail("usage: " + cmd.usage);
  try {
    return cmd.run(c);
  } catch (const std::exception& e) {
    // Game code is not expected to throw; if it does, the session survives and says so.
    return Answer::fail(std::string("exception: ") + e.what());
  }
}

// Fills error only when it returns null; on success the caller's Answer stays as it was.
SceneObject* Driver::object(const Word& path, Answer& error) const {
  std::string why;
  SceneObject* o = ObjectPath::resolve(engine_.world(), path.text, why);
  if (!o) error = Answer::fail(why);
  return o;
}

// Splits at the first bare = sign. For "expect position Door = [1, 2, 3]" eq is 3: words 1 and 2
// run as "position Door", and the raw rest "[1, 2, 3]" is compared with the answer "[1,2,3]",
// which agrees once both are printed alike. A quoted "=" is an ordinary argument and does not
// split.
Answer Driver::expect(const CommandLine& c) {
  size_t eq = 0;
  for (size_t i = 1; i < c.size(); ++i)
    if (!c[i].quoted && c[i].text == "=") {
      eq = i;
      break;
    }
  // eq is 0 when no sign was found and 1 when no command stands before it.
  if (eq < 2) return Answer::fail("usage: expect COMMAND... = VALUE");
  const std::string name = c[1].text;
  if (name == "expect" || name == "quit" || name == "screenshot") return Answer::fail("expect cannot run " + name);
  // Taken raw, quotes included, because answers print texts as JSON strings and the two sides must
  // look alike.
  const std::string wanted = c.rest(eq + 1);
  const Answer got = run(c.slice(1, eq));
  // A failed command never matches, even if its reason equals the wanted text. An empty wanted
  // value matches a success that carries no text.
  if (got.ok && AnswerFormat::same(wanted, got.text)) return Answer::done();
  return Answer::fail("expected " + (wanted.empty() ? std::string("ok") : AnswerFormat::excerpt(wanted)) + ", got " +
                      got.line());
}

Answer Driver::load(const CommandLine& c) {
  auto errors = engine_.scenes().loadNow(c[1].text);
  if (!errors.empty()) return Answer::fail(describeErrors(errors));
  return Answer::done();
}

// A quit request during the run ends the loop early, and the answer is still ok. A count of 0 runs
// no frame.
Answer Driver::frames(const CommandLine& c) {
  auto n = parseInteger(c[1].text);
  if (!n || *n < 0 || uint64_t(*n) > kMaxFrames)
    return Answer::fail("frames takes a whole number from 0 to " + std::to_string(kMaxFrames));
  for (int64_t i = 0; i < *n && !engine_.quitRequested(); ++i) engine_.frame();
  return Answer::done();
}

// Real time is advanced directly and ignores the time scale. Game time is first converted into a
// number of frames, so that a wait that would take too long is refused before anything moves.
Answer Driver::wait(const CommandLine& c, bool real) {
  auto s = parseNumber(c[1].text);
  if (!s || *s < 0 || *s > kMaxSeconds)
    return Answer::fail(c[0].text + " takes seconds from 0 to " + formatNumber(kMaxSeconds));
  if (real) {
    engine_.advanceRealTime(*s);
    return Answer::done();
  }
  // While paused, game time would never reach the target. A wait of 0 is let through: the division
  // below is then 0/0, and the resulting NaN fails the comparison with the limit.
  if (*s > 0 && engine_.clocks().timeScale <= 0)
    return Answer::fail("game time is paused (timescale 0); use realwait or frames");
  // Bounded so a tiny time scale cannot turn a short wait into an endless one.
  const double frames = *s / (engine_.step() * engine_.clocks().timeScale);
  if (frames > double(kMaxFrames))
    return Answer::fail("waiting " + formatNumber(*s) + " s at timescale " + formatNumber(engine_.clocks().timeScale) +
                        " would take more than " + std::to_string(kMaxFrames) + " frames");
  engine_.advanceGameTime(*s, kMaxFrames);
  return Answer::done();
}

// Shared by field and set, which both keep the path in word 1 and the field name in word 3; the
// caller has already looked up the type. On a null result error holds the reason. Callers must
// test the returned pointer and not comp, which is already set when only the field is unknown.
const FieldDesc* Driver::componentField(const CommandLine& c, const TypeInfo& type, Component*& comp,
                                        Answer& error) const {
  SceneObject* o = object(c[1], error);
  if (!o) return nullptr;
  comp = ObjectPath::component(*o, type);
  if (!comp) {
    error = Answer::fail(o->path() + " has no " + type.name + " component");
    return nullptr;
  }
  const FieldDesc* f = type.field(c[3].text);
  if (!f) error = Answer::fail(type.name + " has no field \"" + c[3].text + "\"");
  return f;
}

Answer Driver::field(const CommandLine& c) {
  const TypeInfo* type = Registry::find(c[2].text);
  if (!type) return Answer::fail("unknown component type \"" + c[2].text + "\"");
  // Only a bare - selects the class-wide fields. A quoted "-" is treated as a path, so an object
  // of that name stays reachable.
  if (c[1].text == "-" && !c[1].quoted) {
    const StaticFieldDesc* f = type->staticField(c[3].text);
    if (!f) return Answer::fail(type->name + " has no class-wide field \"" + c[3].text + "\"");
    return Answer::value(AnswerFormat::json(f->write()));
  }
  Answer err;
  Component* comp = nullptr;
  const FieldDesc* f = componentField(c, *type, comp, err);
  if (!f) return err;
  return Answer::value(AnswerFormat::json(f->write(*comp)));
}

// The value is read as JSON if it parses and as plain text otherwise: 5 is a number, "5" in quotes
// is a text, and Main Menu becomes one text with its space. For a component field the value is
// read twice, first as a trial and then for real.
Answer Driver::setField(const CommandLine& c) {
  const TypeInfo* type = Registry::find(c[2].text);
  if (!type) return Answer::fail("unknown component type \"" + c[2].text + "\"");
  const std::string raw = c.rest(4);
  // Outside input: parsed with the depth limit, and quoted back clipped.
  Result<nlohmann::json> parsed = parseJsonLimited(raw);
  // Text that starts with a bracket was clearly meant as JSON, so a parse error is reported
  // instead of storing the broken text as a string.
  if (!parsed && !raw.empty() && (raw.front() == '[' || raw.front() == '{'))
    return Answer::fail("bad value " + AnswerFormat::excerpt(raw) + ": " + parsed.error());
  const nlohmann::json value = parsed ? std::move(parsed).value() : nlohmann::json(raw);  // a bare word is text
  if (c[1].text == "-" && !c[1].quoted) {
    const StaticFieldDesc* f = type->staticField(c[3].text);
    if (!f) return Answer::fail(type->name + " has no class-wide field \"" + c[3].text + "\"");
    if (!f->read(value)) return Answer::fail("cannot set " + type->name + "." + c[3].text + " to " + AnswerFormat::excerpt(raw));
    return Answer::done();
  }
  Answer err;
  Component* comp = nullptr;
  const FieldDesc* f = componentField(c, *type, comp, err);
  if (!f) return err;
  DriverFieldContext ctx(engine_.world());
  // Check first so a bad value leaves the field as it was.
  struct Check final : FieldContext {
    bool validateOnly() const override { return true; }
    // Every reference passes the trial, since only the shape of the value is judged there. A path
    // that leads nowhere is caught by the second read, through DriverFieldContext.
    bool resolve(const std::string&, const TypeInfo*, Ref<Object>&) override { return true; }
  } check;
  // The trial read gets a null component, so a field's read must not touch the component when
  // validateOnly is true.
  if (!f->read(value, nullptr, check) || !check.errors.empty())
    return Answer::fail(check.errors.empty() ? "bad value " + AnswerFormat::excerpt(raw) : check.errors.front().reason);
  if (!f->read(value, comp, ctx))
    return Answer::fail(ctx.errors.empty() ? "bad value " + AnswerFormat::excerpt(raw) : ctx.errors.front().reason);
  return Answer::done();
}

// Works in passes: gather the receivers, compare the argument with what each operation takes, then
// call them in component order. The comparison comes before the first call so that a mismatch in a
// later component does not leave earlier ones already changed.
Answer Driver::call(const CommandLine& c) {
  Answer err;
  SceneObject* o = object(c[1], err);
  if (!o) return err;
  const std::string& opName = c[2].text;
  // The raw word is handed over, so its quotes are still there for parseArgWord to see.
  const Arg arg = c.size() > 3 ? parseArgWord(c[3].raw) : Arg{};
  // Every other command refuses non-finite numbers; an operation given NaN would poison the game's state
  // (a health of NaN never reaches zero).
  if (const float* f = std::get_if<float>(&arg); f && !std::isfinite(*f))
    return Answer::fail("call takes finite numbers, got " + AnswerFormat::excerpt(c[3].raw));
  // A message by name: every component of the object that has the operation receives it.
  std::vector<Ref<Component>> receivers;
  for (auto& comp : o->components())
    if (comp->type().op(opName)) receivers.emplace_back(comp.get());
  if (receivers.empty()) return Answer::fail("no operation \"" + opName + "\" on " + o->path());
  for (auto& r : receivers) {
    const OpDesc* op = r->type().op(opName);
    if (!coerceArg(arg, op->arg))
      return Answer::fail(r->type().name + "." + opName + " takes " + kindName(op->arg) + ", got " +
                          AnswerFormat::excerpt(c[3].raw));
  }
  Arg result;
  for (auto& r : receivers) {
    Component* comp = r.get();
    if (!comp) continue;  // an earlier receiver destroyed it
    const OpDesc* op = comp->type().op(opName);
    // Converted again for each receiver, because components may declare the same operation name
    // with different argument kinds.
    Arg out = op->call(*comp, *coerceArg(arg, op->arg));
    // The answer carries the first result that is not empty. Later receivers still run, but their
    // results are dropped.
    if (std::holds_alternative<std::monostate>(result)) result = std::move(out);
  }
  return Answer::value(formatArg(result));
}

// Walks the whole world and counts objects, not components: one with two components of the wanted
// type adds 1. A slash is refused because the argument is a bare name, tag or type and not a path.
Answer Driver::count(const CommandLine& c) {
  const std::string& what = c[1].text;
  if (what.empty() || what.find('/') != std::string::npos) return Answer::fail("usage: count @Type|#tag|NAME");
  const TypeInfo* type = nullptr;
  if (what.front() == '@' && !(type = Registry::find(what.substr(1))))
    return Answer::fail("unknown component type \"" + what.substr(1) + "\"");
  // Active objects only, as the lookups by type, tag and name see them.
  size_t n = 0;
  // An explicit stack replaces recursion, so deep hierarchies cost heap memory and not call stack.
  std::vector<const SceneObject*> stack(engine_.world().roots().rbegin(), engine_.world().roots().rend());
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    // Skipping here also drops the whole subtree, which is right because nothing below an inactive
    // object is active in the hierarchy.
    if (!o->activeInHierarchy() || o->destroying()) continue;
    if (type) n += ObjectPath::component(*o, *type) ? 1 : 0;
    else if (what.front() == '#') n += o->tag() == what.substr(1) ? 1 : 0;
    else n += o->name() == what ? 1 : 0;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  return Answer::value(std::to_string(n));
}

// With a path the answer is a single object, without one an array of the roots. Inactive objects
// are included, unlike in count.
Answer Driver::dump(const CommandLine& c) {
  if (c.size() == 2) {
    Answer err;
    SceneObject* o = object(c[1], err);
    return o ? Answer::value(AnswerFormat::json(dumpObject(*o, 0))) : err;
  }
  nlohmann::ordered_json roots = nlohmann::ordered_json::array();
  for (auto* r : engine_.world().roots())
    if (!r->destroying()) roots.push_back(dumpObject(*r, 0));
  return Answer::value(AnswerFormat::json(roots));
}

// The key is word 2 for has and delete but word 3 for get and set, where the kind comes first.
// That is why the two short verbs are handled and finished before the kind is looked at.
Answer Driver::pref(const CommandLine& c) {
  const std::string& verb = c[1].text;
  PrefsStore& store = prefs();
  if (verb == "has" || verb == "delete") {
    if (c.size() != 3) return Answer::fail("usage: pref " + verb + " KEY");
    if (verb == "has") return Answer::value(store.HasKey(c[2].text) ? "true" : "false");
    store.DeleteKey(c[2].text);
    return Answer::done();
  }
  if (verb != "get" && verb != "set") return Answer::fail("usage: " + commands_["pref"].usage);
  if (c.size() < 4) return Answer::fail("usage: pref " + verb + " int/float/text KEY" + (verb == "set" ? " VALUE" : ""));
  const std::string& kind = c[2].text;
  const std::string& key = c[3].text;
  if (kind != "int" && kind != "float" && kind != "text")
    return Answer::fail("a store value is int, float or text, not \"" + kind + "\"");
  const bool hasValue = c.size() == 5;
  if (verb == "set" && !hasValue) return Answer::fail("usage: pref set " + kind + " KEY VALUE");
  // For set this is the value to store, for get the default handed to the store. A get without a
  // default passes an empty text, or 0 for the number kinds.
  const std::string valueWord = hasValue ? c[4].text : std::string{};
  if (kind == "text") {
    if (verb == "get") return Answer::value(AnswerFormat::text(store.GetString(key, valueWord)));
    store.SetString(key, valueWord);
    return Answer::done();
  }
  if (kind == "int") {
    int value = 0;
    if (hasValue) {
      auto v = parseInteger(valueWord);
      // The word is parsed as 64 bits first so that the range can be tested before narrowing:
      // 2147483648 is refused and does not wrap to a negative number.
      if (!v || *v < INT32_MIN || *v > INT32_MAX) return Answer::fail("not a 32-bit integer: " + valueWord);
      value = int(*v);
    }
    if (verb == "get") return Answer::value(std::to_string(store.GetInt(key, value)));
    store.SetInt(key, value);
    return Answer::done();
  }
  float value = 0;
  if (hasValue) {
    auto v = parseNumber(valueWord);
    // The bound lies just under the largest float, about 3.4028e38, so the narrowing below cannot
    // overflow.
    if (!v || std::abs(*v) > 3.4e38) return Answer::fail("not a number: " + valueWord);
    value = float(*v);
  }
  if (verb == "get") return Answer::value(formatNumber(store.GetFloat(key, value)));
  store.SetFloat(key, value);
  return Answer::done();
}

// Without an argument all the clocks come back as one JSON object, put together by hand from
// numbers that are already printed. A single clock is answered as a bare number.
Answer Driver::time(const CommandLine& c) {
  const Clocks& k = engine_.clocks();
  if (c.size() == 1)
    return Answer::value("{\"game\":" + AnswerFormat::seconds(k.gameTime) + ",\"real\":" +
                         AnswerFormat::seconds(k.realTime) + ",\"delta\":" + AnswerFormat::seconds(k.deltaTime) + ",\"frame\":" + std::to_string(k.frame) +
                         ",\"timescale\":" + formatNumber(k.timeScale) + "}");
  const std::string& which = c[1].text;
  if (which == "game") return Answer::value(AnswerFormat::seconds(k.gameTime));
  if (which == "real") return Answer::value(AnswerFormat::seconds(k.realTime));
  if (which == "delta") return Answer::value(AnswerFormat::seconds(k.deltaTime));
  if (which == "frame") return Answer::value(std::to_string(k.frame));
  return Answer::fail("usage: " + commands_["time"].usage);
}

// Answers with the scale read back from the engine, whether or not a new one was given. Setting 0
// pauses game time, after which wait refuses any duration above 0.
Answer Driver::timescale(const CommandLine& c) {
  if (c.size() == 2) {
    auto s = parseNumber(c[1].text);
    if (!s || *s < 0 || *s > 100) return Answer::fail("timescale takes a number from 0 to 100");
    engine_.setTimeScale(*s);
  }
  return Answer::value(formatNumber(engine_.clocks().timeScale));
}

// Dispatches on the command name. The final return needs no test, because fill is the only widget
// verb left once the others have been compared; a new verb needs its own line before it.
Answer Driver::widget(const CommandLine& c) {
  Answer err;
  SceneObject* o = object(c[1], err);
  if (!o) return err;
  const std::string& name = c[0].text;
  std::optional<double> value;
  // The assignment inside the condition runs only for slide, so value stays empty for the other
  // verbs and is read by the slide call alone.
  if (name == "slide" && !(value = parseNumber(c[2].text))) return Answer::fail("slide takes a number, got " + AnswerFormat::excerpt(c[2].raw));
  if (!widgets_) return Answer::fail("no widget at " + o->path());
  if (name == "tap") return widgets_->tap(*o);
  if (name == "press") return widgets_->press(*o);
  if (name == "release") return widgets_->release(*o);
  if (name == "slide") return widgets_->slide(*o, float(*value));
  if (name == "text") return widgets_->text(*o);
  if (name == "interactable") return widgets_->interactable(*o);
  if (name == "opacity") return widgets_->opacity(*o);
  return widgets_->fill(*o);
}

Answer Driver::touch(const CommandLine& c) {
  auto id = parseInteger(c[1].text);
  auto x = parseNumber(c[3].text);
  auto y = parseNumber(c[4].text);
  static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
  std::string phase = c[2].text;
  // Phases match in any letter case, so "Began" works. The cast matters because tolower is
  // undefined for negative char values.
  for (char& ch : phase) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  const bool knownPhase = std::find(std::begin(phases), std::end(phases), phase) != std::end(phases);
  // All the words are checked together before the optionals are read below, so one bad word means
  // that no touch is sent.
  if (!id || *id < 0 || *id > 31 || !x || !y || !knownPhase)
    return Answer::fail("usage: touch ID PHASE X Y (ID 0-31; PHASE began, moved, stationary, ended or canceled)");
  if (!widgets_) return Answer::fail("no touch input");
  return widgets_->touch(int(*id), phase, float(*x), float(*y));
}

// Without COUNT, 0 is passed on to the log. A negative count is refused before the cast, which
// would turn it into a huge size.
Answer Driver::audio(const CommandLine& c) {
  AudioSystem* audio = AudioSystem::find();
  if (!audio) return Answer::fail("no audio");
  size_t count = 0;
  if (c.size() == 2) {
    auto n = parseInteger(c[1].text);
    if (!n || *n < 0) return Answer::fail("usage: audio [COUNT]");
    count = size_t(*n);
  }
  return Answer::value(AnswerFormat::json(audio->playedLogJson(count)));
}

// Setting quit_ makes finished true at once, whatever the engine does with the request. The
// store's commitFrame is called here directly, so it does not depend on another frame being run.
Answer Driver::quit() {
  quit_ = true;
  prefs().commitFrame();
  engine_.requestQuit();
  return Answer::done();
}

// Lists the usage text given to define, so a newly defined command appears here without further
// work.
Answer Driver::help() {
  nlohmann::json list = nlohmann::json::array();
  for (auto& [name, cmd] : commands_) list.push_back(cmd.usage);
  return Answer::value(AnswerFormat::json(list));
}

}  // namespace pd
