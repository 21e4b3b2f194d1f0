/*
 * Sets up one logger that feeds two sinks: a coloured stderr console and an in-memory capture that
 * callers drain. Both live in a single `State` built on first use, so logging also works during
 * static initialisation. The logger passes everything on and each sink filters by its own level.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <deque>
#include <mutex>

namespace pd::log {
namespace {

// Keeps the most recent lines for `takeLines`; bounded so a long run cannot grow it without end.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Copying and clearing under one lock means a line logged meanwhile lands in this batch or the
  // next, never both.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out(lines_.begin(), lines_.end());
    lines_.clear();
    return out;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 protected:
  // The base sink already holds `mutex_` here, so locking it again would deadlock. The payload is
  // a view, hence the copy, and lacks the console's pattern.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.emplace_back(msg.payload.data(), msg.payload.size());
    if (lines_.size() > kMaxLines) lines_.pop_front();
  }
  void flush_() override {}

 private:
  static constexpr size_t kMaxLines = 4096;
  std::deque<std::string> lines_;
};

struct State {
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;
  State() {
    console->set_level(spdlog::level::warn);
    console->set_pattern("[%l] %v");
    capture->set_level(spdlog::level::trace);
    logger = std::make_shared<spdlog::logger>("paradrop", spdlog::sinks_init_list{console, capture});
    // The logger's level is tested before any sink's, so a higher one would starve the capture.
    logger->set_level(spdlog::level::trace);
  }
};

State& state() {
  static State s;
  return s;
}

}  // namespace

spdlog::logger& logger() { return *state().logger; }
std::vector<std::string> takeLines() { return state().capture->take(); }
void clearCaptured() { state().capture->clear(); }
void setConsoleLevel(spdlog::level::level_enum level) { state().console->set_level(level); }

}  // namespace pd::log
