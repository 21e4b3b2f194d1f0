// deps: paradrop_engine_ui
// The interface's share of a frame for a full game HUD: about 150 widgets in nested panels (labels with
// numbers, icons, bars with fills, buttons), laid out, hit-tested by two moving fingers and drawn.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pd;

// Builds the scene the three benchmarks time: a canvas holding 150 objects, six panels of 25 each
// (the panel, then eight buttons with a label and a bar apiece). Every benchmark makes its own
// before its timed loop, so construction is not measured.
struct Hud {
  Engine engine;
  UiSystem* ui;
  Hud() {
    // Input state is static and outlives a Hud, and the two-finger benchmark never lifts its
    // touches, so it is cleared before each build.
    Input::reset();
    engine.addSystem(std::make_unique<InputSystem>());
    ui = &engine.addSystem(std::make_unique<UiSystem>());
    World& w = engine.world();
    SceneObject& canvas = w.create("Canvas");
    canvas.addComponent<Canvas>();
    for (int p = 0; p < 6; ++p) {
      SceneObject& panel = w.create("Panel" + std::to_string(p), &canvas);
      auto& pr = panel.addComponent<UiRect>();
      pr.anchorMin = {static_cast<float>(p) / 6.0f, 0.0f};
      pr.anchorMax = {static_cast<float>(p + 1) / 6.0f, 1.0f};
      pr.size = {0, 0};
      panel.addComponent<PanelGroup>().alpha = 0.9f;
      for (int i = 0; i < 8; ++i) {
        SceneObject& b = w.create("Button" + std::to_string(i), &panel);
        auto& r = b.addComponent<UiRect>();
        // Both anchors share one point, the middle of the button's eighth of the panel: 0.0625 for
        // i = 0, 0.9375 for i = 7.
        r.anchorMin = r.anchorMax = {0.5f, (static_cast<float>(i) + 0.5f) / 8.0f};
        r.size = {180, 70};
        b.addComponent<UiImage>();
        b.addComponent<Button>();
        SceneObject& label = w.create("Label", &b);
        label.addComponent<Text>().text = "Level " + std::to_string(p * 8 + i + 1);
        SceneObject& bar = w.create("Bar", &b);
        auto& br = bar.addComponent<UiRect>();
        br.anchorMin = {0, 1};
        br.anchorMax = {1, 1};
        br.size = {0, 8};
        bar.addComponent<UiImage>().fillAmount = 0.6f;
      }
    }
    // Runs one frame here so that first-frame work stays out of the timings.
    engine.frame();
  }
};

void BM_UiLayout(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) {
    hud.ui->layout();
    benchmark::DoNotOptimize(hud.ui->nodes().data());
  }
  state.counters["nodes"] = double(hud.ui->nodes().size());
}
BENCHMARK(BM_UiLayout);

void BM_UiDrawList(benchmark::State& state) {
  Hud hud;
  Draw2D list(hud.ui->font());
  for (auto _ : state) {
    // Emptying the list first means the vertex counter read after the loop holds one pass, not the
    // sum.
    list.clear();
    hud.ui->buildDrawList(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["vertices"] = double(list.vertices().size());
}
BENCHMARK(BM_UiDrawList);

void BM_UiFrameWithTwoFingers(benchmark::State& state) {
  Hud hud;
  Input::injectTouch(0, TouchPhase::Began, 100, 600);
  Input::injectTouch(1, TouchPhase::Began, 1100, 300);
  // Takes in both Began touches before timing, so the loop injects only moves.
  hud.engine.frame();
  float x = 0;
  for (auto _ : state) {
    // Cycles x through 0, 3, ... 201 and back to 0, so finger 0 sweeps from 100 to 301 while
    // finger 1 goes from 1100 to 899.
    x = x > 200 ? 0 : x + 3;
    Input::injectTouch(0, TouchPhase::Moved, 100 + x, 600);
    Input::injectTouch(1, TouchPhase::Moved, 1100 - x, 300);
    hud.engine.frame();
  }
}
BENCHMARK(BM_UiFrameWithTwoFingers);

}  // namespace

BENCHMARK_MAIN();
