#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pd {

/// A scratch path of the test running now, under the system's temporary folder: `tag`, the process and the
/// test's name, so suites of several checkouts running at once on one machine never share a file.
inline std::filesystem::path scratchPath(const std::string& tag) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() / ("pd-" + tag + "-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace pd
