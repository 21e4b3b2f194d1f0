#pragma once
#include <cstddef>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace pd {

/// What the game asked of the device since the record was last taken: the addresses it opened (after the
/// address check, as the opener would get them), those refused, the texts it shared, the native calls
/// ("Class.method") and the vibrations.
/// Kept in every run, so tests and the driver can see it; a headless run keeps it instead of acting.
class OsRecord {
 public:
  /// Entries kept per list; older ones are dropped first, so a long window run cannot grow it without end.
  static constexpr std::size_t kMaxEntries = 256;

  void opened(const std::string& url) { push(opened_, url); }
  void refused(const std::string& url) { push(refused_, url); }
  void shared(const std::string& text) { push(shared_, text); }
  void calledNative(const std::string& call) { push(native_, call); }
  void vibrated() { ++vibrations_; }

  const std::deque<std::string>& openedUrls() const { return opened_; }
  const std::deque<std::string>& refusedUrls() const { return refused_; }
  const std::deque<std::string>& sharedTexts() const { return shared_; }
  const std::deque<std::string>& nativeCalls() const { return native_; }
  std::size_t vibrations() const { return vibrations_; }

  /// `{"opened":[...],"refused":[...],"shared":[...],"native":[...],"vibrations":N}`.
  nlohmann::ordered_json toJson() const;
  void clear() { *this = OsRecord(); }

 private:
  static void push(std::deque<std::string>& list, const std::string& text);

  std::deque<std::string> opened_, refused_, shared_, native_;
  std::size_t vibrations_ = 0;
};

}  // namespace pd
