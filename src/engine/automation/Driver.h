#pragma once
#include "engine/automation/Answer.h"
#include "engine/automation/CommandLine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pd {

class Component;
class Engine;
struct FieldDesc;
class PrefsStore;
class SceneObject;
class TypeInfo;
class WidgetCommands;

/// The automation driver: reads one command line at a time and answers one line, over a running engine.
/// It is the game's QA interface; scenario scripts and outside tools use it to load scenes, advance time,
/// read and write component fields, call operations by name, work the widgets and inspect the store.
class Driver {
 public:
  /// Drives `engine`; the store is `prefs` or, when null, whatever `PrefsStore::instance()` is.
  explicit Driver(Engine& engine, PrefsStore* prefs = nullptr);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  /// Runs one command line. Blank lines and lines starting with "#" (comments) get no answer.
  std::optional<Answer> execute(std::string_view line);
  /// Runs one already split command.
  Answer run(const CommandLine& command);
  /// Whether `quit` was given or the game asked to end.
  bool finished() const;

  /// Replaces the widget and touch side (not owned; tests). Null makes those commands answer
  /// `error: no widget`. By default they work the engine's interface widgets and touch input.
  void setWidgets(WidgetCommands* widgets) { widgets_ = widgets; }

  /// Saves what the window shows to a PNG; answers an empty text on success or the reason it failed.
  using Screenshooter = std::function<std::string(const std::string& path)>;
  /// Gives the driver a window to photograph (`screenshot FILE`); without one the command is refused.
  void setScreenshooter(Screenshooter shoot) { screenshooter_ = std::move(shoot); }

  /// Largest `frames` count and `wait` length accepted in one command, so a typo cannot hang a run.
  static constexpr uint64_t kMaxFrames = 10'000'000;
  static constexpr double kMaxSeconds = 24 * 3600;

 private:
  using Handler = std::function<Answer(const CommandLine&)>;
  struct Command {
    std::string usage;
    size_t minWords;
    size_t maxWords;
    Handler run;
  };
  void define(const std::string& name, std::string usage, size_t minWords, size_t maxWords, Handler run);
  void defineAll();
  PrefsStore& prefs() const;
  /// The object a path names, or an error answer.
  SceneObject* object(const Word& path, Answer& error) const;
  /// The field a field command names (object, component type, field), with its component; null with an error
  /// answer when any of them is missing.
  const FieldDesc* componentField(const CommandLine& c, const TypeInfo& type, Component*& comp, Answer& error) const;

  Answer expect(const CommandLine& c);
  Answer load(const CommandLine& c);
  Answer frames(const CommandLine& c);
  Answer wait(const CommandLine& c, bool real);
  Answer field(const CommandLine& c);
  Answer setField(const CommandLine& c);
  Answer call(const CommandLine& c);
  Answer dump(const CommandLine& c);
  Answer count(const CommandLine& c);
  Answer pref(const CommandLine& c);
  Answer time(const CommandLine& c);
  Answer timescale(const CommandLine& c);
  Answer widget(const CommandLine& c);
  Answer touch(const CommandLine& c);
  Answer audio(const CommandLine& c);
  Answer quit();
  Answer help();

  Engine& engine_;
  PrefsStore* prefs_;
  WidgetCommands* widgets_ = nullptr;
  Screenshooter screenshooter_;
  std::map<std::string, Command> commands_;
  bool quit_ = false;
};

}  // namespace pd
