#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace pd {

class Scheduler;

/// A resumable sequence of steps owned by a component. Write it as a coroutine returning Routine and
/// `co_await` one of: `seconds(s)` (scaled game time), `realSeconds(s)`, `nextFrame()`, `until(condition)`,
/// or another Routine (runs it to its end first). Start it with Component::startRoutine.
class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t rootId = 0;                        // the scheduler entry this routine runs under
    std::coroutine_handle<> continuation;       // parent waiting for this one to finish
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  /// Awaiting a routine from another runs it as a child.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return bool(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Waits `s` seconds of scaled game time (no time passes while paused).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0 && false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits `s` seconds of real (unscaled) time.
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits until the next frame.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
/// Waits until a condition holds, checked once a frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds seconds(double s) { return {s}; }
inline WaitRealSeconds realSeconds(double s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil until(std::function<bool()> c) { return {std::move(c)}; }

}  // namespace pd
