/*
 * Turns the command line into an AppOptions and decides whether the program goes on. parse() has
 * addOptions() bind the options to the fields of `out`, lets CLI11 read and check each value by
 * itself, then hands the result to combine() for the rules that span several options. combine()
 * also derives `road` and `headless`, so these two are final only once it has returned an empty
 * string. An empty result from parse() means start the game; otherwise the status is 0 for help
 * and version, 2 for a bad command line.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace pd {

namespace {

// Every option, written into `out`; returns --level's option, to tell whether it was given.
CLI::Option* addOptions(CLI::App& cli, AppOptions& out, bool& version) {
  // CLI11 keeps references to these variables and writes them during the parse, so `out` and
  // `version` must outlive it. Options that are not given leave the defaults of AppOptions in
  // place.
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_flag("--headless", out.headless, "Run without a window, GL or audio device, in fixed time steps");
  cli.add_option("--profile", out.profile, "Folder of the saved store and the player's settings file");
  cli.add_flag("--fresh-profile", out.freshProfile, "Start from an empty store in the --profile folder");
  cli.add_option("--seed", out.seed, "Seed of the random generator")->check(CLI::NonNegativeNumber);
  cli.add_option("--step", out.step, "Seconds of one headless frame (and physics step)")->check(CLI::Range(0.001, 0.25));
  cli.add_option("--scene", out.scene, "First scene, by name or build index (default: index 0)");
  cli.add_flag("--drive", out.drive, "Read automation commands on standard input (implies --headless)");
  // The file check fails the parse itself, so a missing script ends with status 2 before the game
  // starts.
  cli.add_option("--script", out.script, "Run automation commands from FILE; exit 1 at the first error (implies --headless)")
      ->check(CLI::ExistingFile);
  cli.add_option("--frames", out.frames, "Run N frames and exit (with --autoplay: play N frames)");
  // One value per --set keeps the option from swallowing the arguments after it; TakeAll gathers
  // the repeats, so `--set a=1 --set b=2` gives two entries.
  cli.add_option("--set", out.sets, "Override a setting for this run, key.path=value (repeatable)")->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  cli.add_option("--screenshot", out.screenshot, "With --frames and a window: save the last frame as a PNG");
  cli.add_flag("--autoplay", out.autoplay,
               "Play headless with the automatic player and print its progress (exit 0 on a win): the whole road "
               "from the start-up screen through the menu, the intro and the level back to the menu");
  CLI::Option* level = cli.add_option("--level", out.level,
                               "With --autoplay: play this level straight away, from 0, without the road")
                    ->check(CLI::Range(0, 999));
  // The range starts at 1, which leaves 0 free to mean "no soak" in combine().
  cli.add_option("--soak", out.soak,
                 "With --autoplay: walk the road TRIPS times in a row, the next level each time (from --level), "
                 "printing resident memory and open files after each trip")
      ->check(CLI::Range(1, 100000));
  cli.add_flag("--window", out.window,
               "With --autoplay or --script: run in a window to watch (autoplay: --screenshot then saves the result "
               "panel; script: the screenshot command works)");
  cli.add_option("--measure", out.measure,
                 "With a window: time the frames of SECONDS of play, then print p50, p95, p99 and the mean fps "
                 "(add --set graphics.vsync=false to see past the display's rate)")
      ->check(CLI::Range(0.1, 3600.0));
  cli.add_option("--log-level", out.logLevel, "Console log level")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  return level;
}

// Options that only work together, or not at all together; fills in what they imply (--drive, --script and
// --autoplay without a window run headless). Returns what is wrong, or nothing.
std::string combine(AppOptions& out, bool levelGiven) {
  if (out.drive && !out.script.empty()) {
    return "--drive and --script cannot be used together";
  }
  if (out.soak && (!out.autoplay || !out.scene.empty())) return "--soak needs --autoplay, without --scene";
  // A soak walks the road from its first level; otherwise --level plays one level straight away.
  out.road = out.autoplay && out.scene.empty() && (!levelGiven || out.soak);
  if (out.freshProfile && out.profile.empty()) {
    // Without a folder this would wipe the player's own saved game.
    return "--fresh-profile needs --profile DIR";
  }
  if (out.window && !out.autoplay && out.script.empty()) {
    return "--window needs --autoplay or --script FILE";
  }
  if (!out.screenshot.empty() && !out.frames && !out.window) {
    return "--screenshot needs --frames N";
  }
  // Only the presence of `=` is checked here, not whether the key names a setting.
  for (auto& s : out.sets)
    if (s.find('=') == std::string::npos) {
      return "--set takes key.path=value, got \"" + s + "\"";
    }
  if (out.level != 0 && !out.autoplay) {
    return "--level needs --autoplay";
  }
  if (out.window && (out.headless || out.drive)) {
    return "--window cannot be used with --headless or --drive";
  }
  if (out.window && out.autoplay && !out.script.empty()) {
    return "--autoplay and --script cannot be used together";
  }
  // Must come before the checks below, which read `headless` as the final answer. `--script f`
  // turns it on, `--script f --window` leaves it off, and --drive turns it on by itself.
  if (out.drive || ((!out.script.empty() || out.autoplay) && !out.window)) out.headless = true;
  if (!out.screenshot.empty() && out.headless) {
    return "--screenshot needs a window; it cannot be used headless (or with --drive, --script, --autoplay)";
  }
  if (out.measure && (out.headless || !out.script.empty())) {
    // Headless frames run on virtual time, and scripts on the fixed step: neither has frame times to measure.
    return "--measure needs a window run; it cannot be used headless (or with --drive, --script, or --autoplay "
           "without --window)";
  }
  // `frames` is tested for being given, not for its value, so `--frames 0` counts as something to
  // do.
  if (out.headless && !out.drive && out.script.empty() && !out.autoplay && !out.frames) {
    return "--headless needs something to do: --drive, --script FILE, --frames N or --autoplay";
  }
  return {};
}

}  // namespace

std::optional<int> AppOptions::parse(int argc, char** argv, AppOptions& out, std::string& message) {
  CLI::App cli{"Paradrop: a first-person shooter. Plays in a window, or headless for tests and tools.", "paradrop"};
  bool version = false;
  // The option belongs to `cli`, so the pointer is good only while `cli` lives.
  const CLI::Option* level = addOptions(cli, out, version);
  cli.allow_extras(false);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to stand first; otherwise --help
    // would end with status 2.
    message = cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    message = std::string(e.what()) + "\nRun with --help for the options.";
    return 2;
  }
  // Comes before combine(), so `--version --soak 3` still prints the version. A value that fails
  // its own check, as in `--version --level 5000`, has already ended the parse with status 2.
  if (version) {
    message = std::string("paradrop ") + PARADROP_VERSION;
    return 0;
  }
  // The count tells `--level 0` from no --level, which the value cannot, as both are 0:
  // `--autoplay --level 0` plays level 0, while `--autoplay` alone walks the road.
  message = combine(out, level->count() != 0);
  if (!message.empty()) return 2;
  return std::nullopt;
}

}  // namespace pd
