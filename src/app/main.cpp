/*
 * Parses the command line and runs the app with it.
 */
#include "app/AllocatorTuning.h"
#include "app/App.h"

#include <iostream>

int main(int argc, char** argv) {
  pd::tuneAllocator();
  pd::AppOptions options;
  std::string message;
  // A returned status ends the program before the App is built.
  if (auto status = pd::AppOptions::parse(argc, argv, options, message)) {
    (*status == 0 ? std::cout : std::cerr) << message << "\n";
    return *status;
  }
  pd::App app(std::move(options));
  return app.run();
}
