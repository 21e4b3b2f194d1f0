#pragma once
#include <iosfwd>
#include <string>

namespace pd {

class Driver;

/// Feeds a driver from a stream of command lines and prints each answer on its own line.
class DriverSession {
 public:
  struct Options {
    bool stopOnError = false;   ///< a script: stop at the first error or failed expectation
    std::string source = "-";   ///< the script's name, for the message on failure
  };
  /// Runs until the input ends or the driver finishes. Returns the exit status: 0, or 1 when a script
  /// stopped on an error (reported on `diagnostics` with the line number).
  static int run(Driver& driver, std::istream& in, std::ostream& out, std::ostream& diagnostics, const Options& options);
};

}  // namespace pd
