/*
 * Stores frame durations with a running total as they arrive, and leaves the sorting to the
 * report's percentiles.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <spdlog/fmt/fmt.h>

namespace pd {

void FrameTimes::add(double seconds) {
  if (!skippedFirst_) {
    skippedFirst_ = true;
    return;
  }
  frames_.push_back(seconds);
  total_ += seconds;
}

double FrameTimes::percentile(double fraction) const {
  if (frames_.empty()) return 0;
  // Sorting a copy keeps the frames in the order they came.
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  // Ranks count from 1: for 10 frames, 0.95 gives 9.5, rounded up to 10, so index 9, the slowest;
  // rank 0 also takes index 0.
  const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * double(sorted.size()));
  const std::size_t index = rank < 1 ? 0 : std::size_t(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

double FrameTimes::meanFps() const { return total_ > 0 ? double(frames_.size()) / total_ : 0; }

void FrameTimes::report(std::ostream& out) const {
  out << fmt::format("measure: {} frames in {:.1f} s: p50 {:.2f} ms, p95 {:.2f} ms, p99 {:.2f} ms, mean {:.1f} fps\n",
                     frames_.size(), total_, percentile(0.50) * 1e3, percentile(0.95) * 1e3,
                     percentile(0.99) * 1e3, meanFps());
}

}  // namespace pd
