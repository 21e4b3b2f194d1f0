#pragma once
#include <string>
#include <utility>
#include <variant>

namespace pd {

/// Why something could not be done, in words fit for the log. `missing` marks a file that is simply not there,
/// which a caller may take as normal (no user settings yet) where any other failure is worth reporting.
struct Error {
  std::string message;
  bool missing = false;
};

/// A value, or the reason there is none. Expected failures (a bad file, a refused reply) travel as values;
/// nothing here throws unless `value()` is asked of a failure, which is a programming error.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  /// The reason, empty on success.
  const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(state_).message;
  }
  /// True when the failure is a file that does not exist.
  bool missing() const { return !ok() && std::get<1>(state_).missing; }
  /// The failure as it came, to pass on with more context.
  const Error& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace pd
