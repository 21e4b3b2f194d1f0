#pragma once
#include <cstddef>
#include <iosfwd>
#include <vector>

namespace pd {

/// The durations of a window run's frames, for the measuring mode (`--measure SECONDS`): it collects
/// each frame's real time until the run has lasted the seconds asked for, then reports the median and
/// the slow tail (p95, p99) with the mean frame rate.
class FrameTimes {
 public:
  explicit FrameTimes(double seconds) : seconds_(seconds) {}

  /// Adds one frame of `seconds`. The first frame given is left out: it pays for first uses (shaders,
  /// textures, fonts) that no later frame pays again.
  void add(double seconds);
  /// Whether the frames kept so far cover the seconds asked for.
  bool done() const { return total_ >= seconds_; }
  /// Frames kept.
  std::size_t count() const { return frames_.size(); }
  /// Duration below which `fraction` (0 to 1) of the kept frames fall, by nearest rank; 0 without frames.
  double percentile(double fraction) const;
  /// Frames per second over the kept frames; 0 without frames.
  double meanFps() const;
  /// One line: frames, seconds, p50, p95, p99 in milliseconds and the mean frame rate.
  void report(std::ostream& out) const;

 private:
  double seconds_;
  double total_ = 0;
  bool skippedFirst_ = false;
  std::vector<double> frames_;
};

}  // namespace pd
