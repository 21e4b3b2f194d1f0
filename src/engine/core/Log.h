#pragma once
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace pd::log {

/// The game's debug log; every module writes through it.
spdlog::logger& logger();

/// Lines written since the previous call (oldest first); the driver's `log` command and tests read them.
std::vector<std::string> takeLines();
/// Drops everything captured so far.
void clearCaptured();
/// Sets the minimum level written to the console (the capture keeps debug lines regardless).
void setConsoleLevel(spdlog::level::level_enum level);

template <class... A> void debug(spdlog::format_string_t<A...> f, A&&... a) { logger().debug(f, std::forward<A>(a)...); }
template <class... A> void info(spdlog::format_string_t<A...> f, A&&... a) { logger().info(f, std::forward<A>(a)...); }
template <class... A> void warn(spdlog::format_string_t<A...> f, A&&... a) { logger().warn(f, std::forward<A>(a)...); }
template <class... A> void error(spdlog::format_string_t<A...> f, A&&... a) { logger().error(f, std::forward<A>(a)...); }

}  // namespace pd::log
