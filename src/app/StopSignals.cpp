#include "app/StopSignals.h"

#include "engine/core/Engine.h"

#include <csignal>

namespace pd {
namespace {
volatile std::sig_atomic_t g_stop = 0;
extern "C" void onStopSignal(int) { g_stop = 1; }
}  // namespace

void StopSignals::install(Engine& engine) {
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a read waiting for the next command ends with the signal
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  engine.addSystem(std::make_unique<StopSignals>(engine));
}

bool StopSignals::requested() { return g_stop != 0; }

void StopSignals::beforeFrame() {
  if (g_stop) engine_.requestQuit();
}

}  // namespace pd
