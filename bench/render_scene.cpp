// deps: paradrop_engine_render
// A level-sized scene of about 3,000 primitives (terrain, compound walls, houses, crates, barrels, trees,
// rocks, soldiers and a horse) with its HUD, drawn at 1280 x 720 through the render system.
// Run with LP_NUM_THREADS=2 under Xvfb or SDL_VIDEODRIVER=offscreen to measure Mesa's software renderer on
// two cores. `--screenshot=FILE` writes one frame of the scene as a PNG and exits; with `--view=models` the
// frame shows the soldier's motions and the horse's gaits side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <time.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/HorseModel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TextureLibrary.h"

namespace {

using namespace pd;

struct Rng {
  uint32_t s = 12345;
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s & 0xFFFFFF) / float(0x1000000);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};

int primitives = 0;

SceneObject& prim(World& w, const char* shape, glm::vec3 pos, glm::vec3 size, glm::vec4 color, float yaw = 0,
                  const char* texture = "") {
  SceneObject& o = w.create(shape);
  o.setPosition(pos);
  o.setRotation(glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
  auto& m = o.addComponent<MeshRenderer>();
  m.shape = shape;
  m.size = size;
  m.color = color;
  m.texture = texture;
  ++primitives;
  return o;
}

void house(World& w, glm::vec3 at, float yaw, Rng& rng) {
  glm::vec4 wall{rng.range(0.75f, 0.9f), rng.range(0.68f, 0.8f), rng.range(0.55f, 0.66f), 1};
  glm::vec4 roof{0.55f, 0.27f, 0.2f, 1};
  float wdt = rng.range(6, 10), dep = rng.range(6, 9), hgt = rng.range(3, 6);
  glm::quat q(glm::radians(glm::vec3(0, yaw, 0)));
  auto local = [&](glm::vec3 p) { return at + q * p; };
  prim(w, "box", local({0, hgt / 2, 0}), {wdt, hgt, dep}, wall, yaw, "noise");
  prim(w, "box", local({0, hgt + 0.15f, 0}), {wdt + 0.6f, 0.3f, dep + 0.6f}, roof, yaw);
  prim(w, "box", local({0, 1.0f, dep / 2 + 0.02f}), {1.1f, 2.0f, 0.1f}, {0.35f, 0.22f, 0.13f, 1}, yaw, "planks");
  for (int i = 0; i < 4; ++i) {
    float x = -wdt / 2 + wdt * (float(i) + 0.5f) / 4;
    if (std::abs(x) < 1) continue;
    prim(w, "box", local({x, hgt * 0.6f, dep / 2 + 0.02f}), {0.8f, 0.9f, 0.08f}, {0.2f, 0.27f, 0.33f, 1}, yaw);
    prim(w, "box", local({x, hgt * 0.6f, -dep / 2 - 0.02f}), {0.8f, 0.9f, 0.08f}, {0.2f, 0.27f, 0.33f, 1}, yaw);
  }
  prim(w, "box", local({wdt / 2 - 1, hgt + 0.9f, -1}), {0.7f, 1.2f, 0.7f}, {0.6f, 0.55f, 0.5f, 1}, yaw);  // chimney
}

void tree(World& w, glm::vec3 at, Rng& rng) {
  float h = rng.range(2.5f, 4.5f);
  prim(w, "cylinder", at + glm::vec3(0, h / 2, 0), {0.35f, h, 0.35f}, {0.42f, 0.3f, 0.2f, 1});
  glm::vec4 leaf{rng.range(0.2f, 0.3f), rng.range(0.45f, 0.6f), rng.range(0.18f, 0.25f), 1};
  prim(w, "sphere", at + glm::vec3(0, h + 0.8f, 0), glm::vec3(rng.range(2.2f, 3.2f)), leaf);
  prim(w, "sphere", at + glm::vec3(0.5f, h + 1.7f, 0.2f), glm::vec3(rng.range(1.4f, 2.0f)), leaf * 1.1f);
}

SceneObject& soldier(World& w, glm::vec3 at, float yaw, const char* state, float t, glm::vec4 uniform) {
  SceneObject& o = w.create("Soldier");
  o.setPosition(at);
  o.setRotation(glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
  auto& m = o.addComponent<ModelRenderer>();
  m.state = state;
  m.time = t;
  m.color = uniform;
  m.secondaryColor = uniform * 0.6f;
  m.secondaryColor.a = 1;
  return o;
}

// The level: 200 m terrain, a walled compound of houses, crates and barrels, woods around, a patrol.
void buildLevel(Engine& engine) {
  World& w = engine.world();
  Rng rng;
  primitives = 0;
  SceneObject& sun = w.create("Sun");
  sun.setRotation(glm::quat(glm::radians(glm::vec3(42, 150, 0))));
  sun.addComponent<Light>();
  auto& settings = sun.addComponent<RenderSettings>();
  settings.fogStart = 30;
  settings.fogEnd = 190;

  SceneObject& ground = w.create("Ground");
  ground.setPosition({-100, 0, -100});
  auto& terrain = ground.addComponent<TerrainRenderer>();
  terrain.generateHills(81, 81, 2.5f, 2.0f, 7);
  // Flatten the compound so buildings stand on level ground.
  for (int r = 0; r < terrain.rows; ++r)
    for (int c = 0; c < terrain.columns; ++c) {
      float x = float(c) * 2.5f - 100, z = float(r) * 2.5f - 100;
      float d = std::max(std::abs(x), std::abs(z));
      float k = std::clamp((d - 42) / 20, 0.0f, 1.0f);
      terrain.heights[size_t(r) * size_t(terrain.columns) + size_t(c)] *= k;
    }
  ++primitives;

  // Compound wall of blocks with gaps for gates.
  const glm::vec4 stone{0.62f, 0.6f, 0.56f, 1};
  for (int side = 0; side < 4; ++side) {
    for (int i = -20; i <= 20; ++i) {
      if (std::abs(i) < 2) continue;
      float a = float(i) * 2, b = 40;
      glm::vec3 p = side == 0 ? glm::vec3(a, 1.2f, b) : side == 1 ? glm::vec3(a, 1.2f, -b)
                  : side == 2 ? glm::vec3(b, 1.2f, a) : glm::vec3(-b, 1.2f, a);
      prim(w, "box", p, {2.0f, 2.4f, 0.6f}, stone * rng.range(0.92f, 1.05f), side < 2 ? 0.0f : 90.0f, "noise");
      if (i % 5 == 0) prim(w, "box", p + glm::vec3(0, 1.5f, 0), {0.9f, 0.6f, 0.9f}, stone * 0.9f);
    }
  }
  // Houses in rows with streets between.
  for (int gx = -2; gx <= 2; ++gx)
    for (int gz = -2; gz <= 2; ++gz) {
      if (gx == 0 && gz == 0) continue;  // the square
      house(w, {float(gx) * 15 + rng.range(-1, 1), 0, float(gz) * 15 + rng.range(-1, 1)}, rng.next() < 0.5f ? 0.0f : 90.0f, rng);
    }
  // Cover on the streets: crates, barrels, sandbags.
  for (int i = 0; i < 600; ++i) {
    glm::vec3 p{rng.range(-38, 38), 0, rng.range(-38, 38)};
    float kind = rng.next();
    if (kind < 0.4f) {
      float s = rng.range(0.7f, 1.2f);
      prim(w, "box", p + glm::vec3(0, s / 2, 0), glm::vec3(s), {0.6f, 0.45f, 0.26f, 1}, rng.range(0, 90), "planks");
    } else if (kind < 0.7f) {
      prim(w, "cylinder", p + glm::vec3(0, 0.45f, 0), {0.6f, 0.9f, 0.6f},
           rng.next() < 0.5f ? glm::vec4(0.55f, 0.12f, 0.1f, 1) : glm::vec4(0.2f, 0.32f, 0.45f, 1));
    } else {
      prim(w, "capsule", p + glm::vec3(0, 0.2f, 0), {0.4f, 1.1f, 0.4f}, {0.7f, 0.64f, 0.46f, 1}, rng.range(0, 180));
    }
  }
  // Woods and rocks outside the walls.
  while (primitives < 2900) {
    glm::vec3 p{rng.range(-98, 98), 0, rng.range(-98, 98)};
    if (std::max(std::abs(p.x), std::abs(p.z)) < 46) continue;
    if (std::abs(p.x) < 14 && p.z < 0) continue;  // the road to the south gate
    p.y = terrain.heightAt(p.x + 100, p.z + 100);
    if (rng.next() < 0.7f) tree(w, p, rng);
    else prim(w, "sphere", p, glm::vec3(rng.range(0.8f, 2.2f)) * glm::vec3(1.3f, 0.7f, 1.0f), {0.5f, 0.5f, 0.48f, 1});
  }
  // A patrol in the square and a horse by the gate.
  const char* states[] = {"Idle", "Walk", "Run", "Fire", "Hitted_1", "Dead"};
  for (int i = 0; i < 8; ++i) {
    float a = float(i) * 0.785f;
    soldier(w, {std::cos(a) * 5, 0, std::sin(a) * 5 + 2}, float(i) * 40 + 180, states[i % 6], 0.3f + 0.1f * float(i),
            i % 2 ? glm::vec4(0.3f, 0.28f, 0.22f, 1) : glm::vec4(0.36f, 0.4f, 0.28f, 1));
  }
  SceneObject& horse = w.create("Horse");
  horse.setPosition({5, 0, 4});
  horse.setRotation(glm::quat(glm::radians(glm::vec3(0, -110, 0))));
  auto& hm = horse.addComponent<ModelRenderer>();
  hm.model = "horse";
  hm.state = "Walk";
  hm.color = {0.45f, 0.29f, 0.17f, 1};
  hm.secondaryColor = {0.14f, 0.1f, 0.08f, 1};

  SceneObject& eye = w.create("PlayerCamera");
  eye.setPosition({-3.0f, 2.0f, -7});  // at the edge of the square, looking across the compound
  eye.setRotation(glm::quat(glm::radians(glm::vec3(5, 10, 0))));
  auto& cam = eye.addComponent<Camera>();
  cam.fieldOfView = 62;
}

// The HUD of a level: counters, health, crosshair, joystick, buttons.
void drawHud(RenderSystem& rs, float t) {
  Draw2D& d = rs.overlay();
  static const ImagePtr circle = TextureLibrary::instance().get("circle");
  static const ImagePtr ring = TextureLibrary::instance().get("ring");
  glm::vec2 c = rs.canvasSize();
  const glm::vec4 panel{0, 0, 0, 0.4f}, white{1, 1, 1, 1}, yellow{1, 0.85f, 0.25f, 1};
  TextStyle big;
  big.size = 26;
  d.fillRect({16, 14, 250, 86}, panel);
  d.text({28, 20, 230, 30}, "Kills 3 / 10", big);
  TextStyle small;
  small.size = 18;
  small.color = yellow;
  d.text({28, 56, 230, 24}, "Reward $ 300   Alive 7", small);
  d.fillRect({c.x - 276, 14, 260, 30}, panel);
  d.image({c.x - 271, 19, 250, 20}, nullptr, {0.85f, 0.2f, 0.18f, 1}, {FillMethod::Horizontal, 0.72f});
  TextStyle right;
  right.size = 20;
  right.align = HAlign::Right;
  d.text({c.x - 276, 48, 260, 26}, "AK-47   24 | 90", right);
  // Crosshair.
  float cx = c.x / 2, cy = c.y / 2;
  d.fillRect({cx - 14, cy - 1, 10, 2}, white);
  d.fillRect({cx + 4, cy - 1, 10, 2}, white);
  d.fillRect({cx - 1, cy - 14, 2, 10}, white);
  d.fillRect({cx - 1, cy + 4, 2, 10}, white);
  // Movement joystick and the look pad.
  d.image({40, c.y - 220, 180, 180}, circle, {1, 1, 1, 0.18f});
  d.image({95 + 20 * std::sin(t), c.y - 165, 70, 70}, circle, {1, 1, 1, 0.45f});
  // Buttons with labels; the reload ring fills.
  const char* labels[] = {"FIRE", "ZOOM", "JUMP", "CROUCH", "RELOAD", "GUN", "NADE"};
  for (int i = 0; i < 7; ++i) {
    const int column = i % 3, row = i / 3;
    float x = c.x - 110 - float(column) * 100, y = c.y - 110 - float(row) * 95;
    d.image({x, y, 84, 84}, circle, {0.1f, 0.1f, 0.1f, 0.45f});
    if (i == 4) d.image({x, y, 84, 84}, ring, {1, 0.85f, 0.25f, 0.9f}, {FillMethod::Radial, std::fmod(t, 1.0f)});
    TextStyle label;
    label.size = 15;
    label.align = HAlign::Center;
    label.valign = VAlign::Middle;
    d.text({x, y, 84, 84}, labels[i], label);
  }
  TextStyle hint;
  hint.size = 20;
  hint.align = HAlign::Center;
  hint.wrapWidth = 420;
  d.fillRect({cx - 225, c.y - 96, 450, 62}, panel);
  d.text({cx - 225, c.y - 92, 450, 56}, "Swipe on the right side of the screen to look around", hint);
}

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Setup {
  std::unique_ptr<Engine> engine;
  RenderSystem* rs = nullptr;
  std::string error;
};

Setup open() {
  Setup s;
  Engine::Options options;
  options.headless = false;
  s.engine = std::make_unique<Engine>(options);
  WindowOptions opt;
  opt.vsync = false;
  opt.hidden = true;
  opt.resizable = false;
  opt.allowOffscreen = true;
  auto window = Window::open(opt, s.error);
  if (!window) return s;
  s.rs = &RenderSystem::install(*s.engine, std::move(window), &s.error);
  if (!s.rs->drawing()) s.rs = nullptr;
  buildLevel(*s.engine);
  return s;
}

void BM_LevelFrameWithHud(benchmark::State& state) {
  Setup s = open();
  if (!s.rs) {
    state.SkipWithError(("no GL context: " + s.error).c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) {  // uploads and first-use compiles stay out of the figure
    drawHud(*s.rs, 0);
    s.engine->frame(1.0 / 60);
  }
  double t = 0;
  double cpuStart = processCpuSeconds(), mainStart = threadCpuSeconds();
  for (auto _ : state) {
    drawHud(*s.rs, float(t));
    s.engine->frame(1.0 / 60);
    t += 1.0 / 60;
  }
  // CPU of every thread (the software rasteriser's workers included) per frame: on a busy machine wall time
  // says little, while this bounds the frame rate two free cores can give: 2000 / cpuMsAllThreads.
  double cpuMs = (processCpuSeconds() - cpuStart) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["cpuMsAllThreads"] = cpuMs;
  double mainMs = (threadCpuSeconds() - mainStart) * 1000.0 / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["cpuMsMainThread"] = mainMs;
  // The frame thread's own work cannot spread over the second core, so it bounds the rate as well.
  state.counters["fpsOn2Cores"] = cpuMs > 0 && mainMs > 0 ? std::min(2000.0 / cpuMs, 1000.0 / mainMs) : 0.0;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["primitives"] = double(primitives);
  state.counters["drawn"] = double(s.rs->stats().drawn);
  state.counters["drawCalls"] = double(s.rs->stats().drawCalls);
  state.counters["vertices"] = double(s.rs->stats().vertices);
  state.SetLabel(s.rs->window()->rendererName());
}
BENCHMARK(BM_LevelFrameWithHud)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A line-up of the soldier in each of its motions and the horse in its gaits, on the road south of the gate.
void lineUp(Engine& engine) {
  World& w = engine.world();
  const char* states[] = {"Idle", "Walk", "Run", "Fire", "Hitted_1", "Dead"};
  TerrainRenderer* terrain = w.findComponent<TerrainRenderer>();
  auto ground = [&](float x, float z) { return glm::vec3(x, terrain->heightAt(x + 100, z + 100), z); };
  for (int i = 0; i < 6; ++i)
    soldier(w, ground(float(i) * 1.3f - 3.3f, -66), 180 + 25, states[i], i == 5 ? 1.0f : 0.3f, {0.36f, 0.4f, 0.28f, 1});
  const char* gaits[] = {"Idle", "Walk", "Gallop", "TurnLeft"};
  for (int i = 0; i < 4; ++i) {
    SceneObject& horse = w.create("Horse");
    horse.setPosition(ground(float(i) * 3.0f - 4.5f, -62.5f));
    horse.setRotation(glm::quat(glm::radians(glm::vec3(0, -90, 0))));
    auto& hm = horse.addComponent<ModelRenderer>();
    hm.model = "horse";
    hm.state = gaits[i];
    hm.time = 0.3f;
    hm.color = i % 2 ? glm::vec4(0.3f, 0.2f, 0.14f, 1) : glm::vec4(0.55f, 0.38f, 0.22f, 1);
    if (i == 1) {  // a rider in the saddle, carried by the horse's object
      SceneObject& rider = soldier(w, {}, 0, "Ride", 0.3f, {0.3f, 0.33f, 0.4f, 1});
      rider.setParent(&horse, false);
      rider.setLocalPosition({0, HorseModel::saddleHeight(), 0});
    }
  }
  SceneObject& eye = *w.findByName("PlayerCamera");
  eye.setPosition(ground(-0.3f, -71.5f) + glm::vec3(0, 1.5f, 0));
  eye.setRotation(glm::quat(glm::radians(glm::vec3(6, 0, 0))));
}

int screenshot(const char* path, bool models) {
  Setup s = open();
  if (s.rs && models) lineUp(*s.engine);
  if (!s.rs) {
    std::fprintf(stderr, "no GL context: %s\n", s.error.c_str());
    return 1;
  }
  bool ok = false;
  s.rs->requestScreenshot(path, 3, [&](bool written) { ok = written; });
  for (int i = 0; i < 3; ++i) {
    if (!models) drawHud(*s.rs, 0.35f);
    s.engine->frame(1.0 / 60);
  }
  std::printf("%s %s (%d primitives)\n", ok ? "wrote" : "could not write", path, primitives);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool models = false;
  for (int i = 1; i < argc; ++i) models |= std::strcmp(argv[i], "--view=models") == 0;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) return screenshot(argv[i] + 13, models);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
