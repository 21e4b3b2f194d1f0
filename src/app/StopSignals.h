#pragma once
#include "engine/core/System.h"

namespace pd {

class Engine;

/// Ends a headless run cleanly on Ctrl+C or a termination request: the engine stops after the frame in
/// progress, so the store commits what the run wrote. (A window run gets these as SDL's quit event.)
class StopSignals final : public System {
 public:
  /// Catches SIGINT and SIGTERM for `engine`; a blocked read of driver commands returns at once.
  static void install(Engine& engine);
  /// Whether a stop was asked for.
  static bool requested();

  explicit StopSignals(Engine& engine) : engine_(engine) {}
  /// Runs first in every frame.
  int order() const override { return -1'000'000; }
  void beforeFrame() override;

 private:
  Engine& engine_;
};

}  // namespace pd
