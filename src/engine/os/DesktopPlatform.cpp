/*
 * Answers device requests with what a desktop session offers: a launched program for addresses,
 * the SDL clipboard for shared text, and environment variables with fallbacks for folders.
 * Programs are started through a replaceable launcher, so the same code can run without starting
 * anything.
 */
#include "engine/os/DesktopPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/os/ProcessLauncher.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace pd {
namespace {

bool spawnReal(const std::vector<std::string>& argv) {
  std::string error;
  if (ProcessLauncher::spawn(argv, error)) return true;
  pd::log::error("os: could not start {}: {}", argv.empty() ? std::string() : argv.front(), error);
  return false;
}

// A desktop folder variable; relative values are to be ignored, as the desktop conventions ask.
std::filesystem::path folderVariable(const char* name, const std::filesystem::path& fallback) {
  // Unset, empty and relative values all give the fallback: "/data" is used, "data" is not.
  const char* value = std::getenv(name);
  return value && *value == '/' ? std::filesystem::path(value) : fallback;
}

}  // namespace

Platform& Platform::native() {
  static DesktopPlatform desktop;
  return desktop;
}

// An empty launcher is replaced here because calling an empty std::function throws; openAddress
// can then call it unchecked.
DesktopPlatform::DesktopPlatform(Launcher launcher) : launcher_(launcher ? std::move(launcher) : Launcher(spawnReal)) {}

// The address travels as one argv element, so characters such as & or spaces in it do not split
// it.
bool DesktopPlatform::openAddress(const std::string& url) { return launcher_({kOpener, url}); }

void DesktopPlatform::share(const std::string& text) {
  // A desktop has no share sheet; the clipboard is where a player would paste the text from.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_SetClipboardText(text.c_str()) != 0) pd::log::warn("os: clipboard refused the text: {}", SDL_GetError());
}

void DesktopPlatform::vibrate() {}

bool DesktopPlatform::callNative(const std::string& className, const std::string& method) {
  pd::log::debug("os: no native {}.{} on the desktop", className, method);
  return false;
}

std::filesystem::path DesktopPlatform::homeDirectory() {
  // An empty HOME counts as unset, otherwise the save and settings paths would become relative to
  // the working directory.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return std::filesystem::temp_directory_path();
}

std::filesystem::path DesktopPlatform::saveDirectory() const {
  return folderVariable("XDG_DATA_HOME", homeDirectory() / ".local" / "share") / "paradrop";
}

std::filesystem::path DesktopPlatform::settingsFile() const {
  return folderVariable("XDG_CONFIG_HOME", homeDirectory() / ".config") / "paradrop" / "settings.json";
}

std::filesystem::path DesktopPlatform::contentDirectory() const {
  if (const char* dir = std::getenv("PARADROP_CONTENT"); dir && *dir) return dir;
  return findContentDir();
}

}  // namespace pd
