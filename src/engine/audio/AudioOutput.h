#pragma once

#include <string>

namespace pd {

class Mixer;

/// Where mixed sound goes: a sound device, or nowhere in headless runs.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts pulling frames from `mixer`; false (with the reason in error()) when no device can be opened.
  virtual bool start(Mixer& mixer) = 0;
  /// Stops pulling; the mixer is not touched after this returns.
  virtual void stop() = 0;
  /// Called once per frame with the real time that passed; outputs without a device clock drive the mixer here.
  virtual void advance(double seconds) { (void)seconds; }
  /// Short name for the log ("sdl", "null").
  virtual std::string name() const = 0;
  /// Whether the mixed samples are read. An output that only keeps time (headless) lets loaded clips skip
  /// their conversion to the mixer's rate: they keep their length and play silent.
  virtual bool hearsSamples() const { return true; }
  /// Why start() failed.
  virtual std::string error() const { return {}; }
};

}  // namespace pd
