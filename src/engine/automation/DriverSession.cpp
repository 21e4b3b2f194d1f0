#include "engine/automation/DriverSession.h"

#include "engine/automation/Driver.h"

#include <istream>
#include <ostream>

namespace pd {

int DriverSession::run(Driver& driver, std::istream& in, std::ostream& out, std::ostream& diagnostics,
                       const Options& options) {
  std::string line;
  size_t number = 0;
  while (!driver.finished() && std::getline(in, line)) {
    ++number;
    auto answer = driver.execute(line);
    if (!answer) continue;
    out << answer->line() << '\n';
    out.flush();  // an outside tool waits for each answer before it sends the next line
    if (!answer->ok && options.stopOnError) {
      diagnostics << options.source << ":" << number << ": " << line << "\n  " << answer->line() << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace pd
