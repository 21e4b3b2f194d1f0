#include "app/App.h"

#include "app/Autoplay.h"
#include "app/RoadAutoplay.h"
#include "app/SaveNotice.h"
#include "app/SoakAutoplay.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/Driver.h"
#include "engine/automation/DriverSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/os/OS.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PrefsCommitSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <iostream>

namespace pd {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  Input::setPauseHandler({});
  OS::setQuitHandler({});
  OS::setRecordOnly(true);
  engine_.reset();
  store_.close();
  if (!scratchProfile_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchProfile_, ec);
  }
}

std::filesystem::path App::profileDir() const {
  return options_.profile.empty() ? OS::SaveDirectory() : std::filesystem::path(options_.profile);
}

int App::run() {
  runStarted_ = std::chrono::steady_clock::now();
  cpuAtRun_ = std::clock();
  if (int status = startUp(); status != 0) return status;
  return options_.headless ? runHeadless() : runWindowed();
}

int App::startUp() {
  log::setConsoleLevel(spdlog::level::from_str(options_.logLevel));
  if (!Registry::problems().empty()) {
    for (const std::string& p : Registry::problems()) std::cerr << "paradrop: " << p << "\n";
    return 1;
  }
  const std::filesystem::path content = OS::ContentDirectory();
  if (int status = loadSettings(content); status != 0) return status;
  if (int status = openStore(); status != 0) return status;
  if (int status = startEngine(content); status != 0) return status;
  return loadFirstScene(content);
}

int App::loadSettings(const std::filesystem::path& content) {
  // The automatic player, scripts and the driver never play on the player's own saved game unless told to:
  // a QA session typed at the driver would otherwise change his progress.
  if ((options_.autoplay || options_.drive || !options_.script.empty()) && options_.profile.empty()) {
    std::error_code ec;
    scratchProfile_ = std::filesystem::temp_directory_path(ec) / ("paradrop-scratch-" + std::to_string(::getpid()));
    options_.profile = scratchProfile_.string();
    options_.freshProfile = true;
  }
  if (options_.autoplay && !options_.road && options_.scene.empty()) options_.scene = Autoplay::kLevelScene;

  // A profile folder holds the player's settings file too, so a test profile never reads the player's own.
  const std::filesystem::path userSettings =
      options_.profile.empty() ? OS::SettingsFile() : profileDir() / "settings.json";
  Settings::Loaded loaded = Settings::load(content / "settings.json", userSettings, options_.sets);
  bool badSet = false;
  for (auto& e : loaded.errors) {
    if (e.source == "--set") {
      std::cerr << "paradrop: " << e.text() << "\n";
      badSet = true;
    } else {
      log::warn("{}", e.text());
    }
  }
  if (badSet) return 2;
  Settings::instance() = std::move(loaded.settings);
  return 0;
}

int App::openStore() {
  const std::filesystem::path profile = profileDir();
  if (options_.freshProfile) {
    if (auto ec = PrefsStore::removeFiles(profile)) {
      std::cerr << "paradrop: cannot clear the profile in " << profile.string() << ": " << ec.message() << "\n";
      return 2;
    }
  }
  PrefsOpenResult opened = store_.open(profile);
  if (!opened && !opened.waiting) log::warn("saved progress will not be kept this run: {}", opened.error);
  if (!opened.movedAside.empty()) log::warn("a damaged store was moved to {}", opened.movedAside.string());
  return 0;
}

int App::startEngine(const std::filesystem::path& content) {
  const std::filesystem::path profile = profileDir();
  Engine::Options eo;
  eo.step = options_.step;
  eo.seed = options_.seed;
  eo.headless = options_.headless;
  eo.content = content;
  engine_ = std::make_unique<Engine>(eo);
  Engine& engine = *engine_;
  OS::setQuitHandler([&engine] { engine.requestQuit(); });
  // Only a player's window run opens pages and shares on the desktop. Headless runs, and scripts and the
  // automatic player even in a window, keep a record instead: they are tests and automation.
  OS::setRecordOnly(options_.headless || options_.drive || !options_.script.empty() || options_.autoplay);
  // Game code, the driver and the commit all use PrefsStore::instance(): the opened store, or the
  // memory-only one the store module falls back to when opening failed.
  engine.addSystem(std::make_unique<PrefsCommitSystem>());
  engine.addSystem(std::make_unique<SaveNotice>());  // says so on screen when progress is not being saved
  // The window run feeds SDL's events to the input system itself (the window takes its own first).
  engine.addSystem(std::make_unique<InputSystem>());
  engine.addSystem(std::make_unique<UiSystem>());
  PhysicsSystem::of(engine);
  NavSystemOptions nav;
  nav.bakedDir = content / "nav";
  nav.cacheDir = profile / "navcache";
  engine.addSystem(std::make_unique<NavSystem>(nav));
  AudioSystem::install(engine, Settings::instance().getFloat("audio.volume", 1.0f));
  if (!options_.headless) return openWindow();
  StopSignals::install(engine);
  RenderSystem::install(engine, nullptr);
  return 0;
}

int App::loadFirstScene(const std::filesystem::path& content) {
  Engine& engine = *engine_;
  cpuAtSystems_ = std::clock();
  auto listErrors = engine.scenes().loadList(content / "scenes.json");
  for (auto& e : listErrors) std::cerr << "paradrop: " << e.describe() << "\n";
  if (!listErrors.empty()) return 1;
  const std::string first = options_.scene.empty() ? "0" : options_.scene;
  if (options_.autoplay) {
    // Named or numbered, the level scene gets the store a first start would have given it.
    const SceneEntry* entry = engine.scenes().entry(first);
    if (!entry && !first.empty() && first.size() < 7 && first.find_first_not_of("0123456789") == std::string::npos)
      entry = engine.scenes().entry(std::stoi(first));
    if (entry && entry->name == Autoplay::kLevelScene) Autoplay::prepareStore(options_.level);
  }
  auto errors = engine.scenes().loadNow(first);
  cpuAtScene_ = std::clock();
  if (!errors.empty()) {
    std::cerr << "paradrop: cannot load scene " << first << ":\n";
    for (auto& e : errors) std::cerr << "  " << e.describe() << "\n";
    return 1;
  }
  return 0;
}

int App::runHeadless() {
  Engine& engine = *engine_;
  if (options_.autoplay) return autoplay({});
  if (options_.frames)
    for (uint64_t i = 0; i < *options_.frames && !engine.quitRequested(); ++i) {
      engine.frame();
      if (i == 0) reportStartUp();
    }
  if (!options_.drive && options_.script.empty()) return 0;
  return runDriver(false);
}

int App::autoplay(const Autoplay::Step& step) {
  Engine& engine = *engine_;
  if (options_.soak)
    return SoakAutoplay::run(engine, options_.soak, options_.level,
                             options_.frames.value_or(RoadAutoplay::kDefaultFrames), std::cout, step);
  if (options_.road)
    return RoadAutoplay::run(engine, options_.level, options_.frames.value_or(RoadAutoplay::kDefaultFrames),
                             std::cout, step);
  return Autoplay::run(engine, options_.frames.value_or(Autoplay::kDefaultFrames), std::cout, step);
}

void App::reportStartUp() const {
  // Processor time counts from the process's own start (the loader included); wall time from run().
  const std::clock_t now = std::clock();
  auto ms = [](std::clock_t ticks) { return 1000.0 * static_cast<double>(ticks) / CLOCKS_PER_SEC; };
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStarted_).count();
  log::debug(
      "start-up: first frame done after {:.1f} ms of processor time, {:.1f} ms since the run began (processor: "
      "{:.1f} before the run, {:.1f} settings, store and systems, {:.1f} the scene, {:.1f} the first frame)",
      ms(now), wallMs, ms(cpuAtRun_), ms(cpuAtSystems_ - cpuAtRun_), ms(cpuAtScene_ - cpuAtSystems_),
      ms(now - cpuAtScene_));
}

int App::runDriver(bool screenshots) {
  Engine& engine = *engine_;
  Driver driver(engine);
  if (screenshots) {
    // The script keeps the fixed step of a headless run, so a windowed script plays exactly as it would
    // headless; the picture is read back from the next drawn frame.
    driver.setScreenshooter([this, &engine](const std::string& path) {
      RenderSystem& render = *RenderSystem::find();
      std::optional<bool> written;
      render.requestScreenshot(path, 1, [&written](bool ok) { written = ok; });
      for (int i = 0; i < 4 && !written && !engine.quitRequested(); ++i) {
        pollWindowEvents();
        engine.frame();
      }
      if (written && *written) return std::string();
      return "cannot write " + path;
    });
  }
  if (options_.drive) return DriverSession::run(driver, std::cin, std::cout, std::cerr, {false, "stdin"});
  std::ifstream script(options_.script);
  if (!script) {
    std::cerr << "paradrop: cannot read " << options_.script << "\n";
    return 2;
  }
  return DriverSession::run(driver, script, std::cout, std::cerr, {true, options_.script});
}

int App::openWindow() {
  const Settings& settings = Settings::instance();
  WindowOptions wo;
  wo.title = settings.getString("app.productName", "Paradrop");
  wo.width = settings.getInt("graphics.width", wo.width);
  wo.height = settings.getInt("graphics.height", wo.height);
  wo.fullscreen = settings.getBool("graphics.fullscreen", false);
  wo.vsync = settings.getBool("graphics.vsync", true);
  std::string error;
  // Gamepads are announced only once the controller subsystem runs; without one the game plays on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::warn("gamepads will not be available: {}", SDL_GetError());
  auto window = Window::open(wo, error);
  if (!window) {
    std::cerr << "paradrop: cannot open a window: " << error << "\nUse --headless to run without one.\n";
    return 1;
  }
  log::info("rendering with {}", window->rendererName());
  RenderSystem& render = RenderSystem::install(*engine_, std::move(window), &error);
  if (!render.drawing()) {
    std::cerr << "paradrop: cannot start the renderer: " << error << "\n";
    return 1;
  }
  return 0;
}

void App::pollWindowEvents() {
  Engine& engine = *engine_;
  RenderSystem& render = *RenderSystem::find();
  InputSystem* input = engine.system<InputSystem>();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (render.window()->handleEvent(event)) continue;
    if (event.type == SDL_QUIT) engine.requestQuit();
    if (input) input->handleEvent(event);
  }
}

void App::windowFrame() {
  Engine& engine = *engine_;
  pollWindowEvents();
  const uint64_t now = SDL_GetPerformanceCounter();
  const double delta = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
  const bool first = lastCounter_ == 0;
  lastCounter_ = now;
  if (measured_ && !first) {
    // The time between two frames' starts is what the player sees: events, logic, drawing and presenting.
    measured_->add(delta);
    if (measured_->done()) {
      engine.requestQuit();
      return;
    }
  }
  engine.frame(first ? -1 : delta);  // the render system draws and presents the frame
}

int App::runWindowed() {
  RenderSystem& render = *RenderSystem::find();
  bool shotFailed = false;
  auto shotDone = [&shotFailed, this](bool ok) {
    if (!ok) {
      std::cerr << "paradrop: cannot write " << options_.screenshot << "\n";
      shotFailed = true;
    }
  };

  if (!options_.script.empty()) return runDriver(true);
  if (options_.measure) measured_.emplace(*options_.measure);
  const int status = runWindowLoop(render, shotDone);
  if (!measured_) return shotFailed ? 1 : status;
  measured_->report(std::cout);
  if (!measured_->done())
    std::cout << "measure: the run ended before " << *options_.measure << " s of frames\n";
  return shotFailed || measured_->count() == 0 ? 1 : 0;
}

int App::runWindowLoop(RenderSystem& render, const std::function<void(bool)>& shotDone) {
  Engine& engine = *engine_;
  if (options_.autoplay) {
    const int status = autoplay([this] { windowFrame(); });
    if (!options_.screenshot.empty()) {
      // The result panel fades in over a moment; the picture is taken once it has.
      constexpr int kSettle = 30;
      render.requestScreenshot(options_.screenshot, kSettle, shotDone);
      for (int i = 0; i <= kSettle && !engine.quitRequested(); ++i) windowFrame();
    }
    return status;
  }

  if (!options_.screenshot.empty()) render.requestScreenshot(options_.screenshot, int(*options_.frames), shotDone);
  for (uint64_t frame = 0; !engine.quitRequested(); ++frame) {
    if (options_.frames && frame >= *options_.frames) break;
    windowFrame();
  }
  return 0;
}

}  // namespace pd
