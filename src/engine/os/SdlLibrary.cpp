#include "engine/os/SdlLibrary.h"

#include "engine/os/SdlNames.h"
#include "engine/os/SharedLibrary.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace pd::sdl {

namespace {
// The soname, then the development names a self-built SDL may go by.
constexpr const char* kNames[] = {"libSDL2-2.0.so.0", "libSDL2-2.0.so", "libSDL2.so"};

std::mutex openMutex;
std::atomic<bool> opened{false};
std::optional<SharedLibrary> library;  // written once under openMutex, before `opened` turns true
std::string failure;                   // likewise

// Takes a library already in the process (a test links SDL itself), once.
void adoptLoaded() {
  static const bool adopted = [] {
    // A function the game does not forward tells whether SDL itself is linked in.
    if (!SharedLibrary::processHas("SDL_GetScancodeName")) return false;
    std::lock_guard lock(openMutex);
    for (const char* name : kNames)
      if (auto loaded = SharedLibrary::ifLoaded(name)) {
        library = std::move(loaded);
        opened = true;
        return true;
      }
    return false;
  }();
  (void)adopted;
}

const SharedLibrary* openLibrary() {
  adoptLoaded();
  if (opened) return &*library;
  std::lock_guard lock(openMutex);
  if (opened) return &*library;
  if (!failure.empty()) return nullptr;
  for (const char* name : kNames) {
    // Global, as a linked library's symbols are: SDL's video drivers look up what GL libraries they open.
    Result<SharedLibrary> lib = SharedLibrary::open(name, SharedLibrary::Scope::Global);
    if (lib) {
      library = std::move(*lib);
      opened = true;
      return &*library;
    }
    if (failure.empty()) failure = "SDL could not be loaded: " + lib.error();
  }
  return nullptr;
}

// SDL's own function for the forwarder `Fn` (its type is the declared one), resolved once; null without SDL.
template <auto Fn>
decltype(Fn) real(const char* name) {
  static const auto fn = reinterpret_cast<decltype(Fn)>(function(name));
  return fn;
}
}  // namespace

void* function(const char* name) {
  const SharedLibrary* lib = openLibrary();
  return lib ? lib->find(name) : nullptr;
}

bool isOpen() {
  adoptLoaded();
  return opened;
}

const std::string& openError() {
  static const std::string none;
  std::lock_guard lock(openMutex);
  return opened ? none : failure;
}

}  // namespace pd::sdl

// The SDL functions the game calls. Each forwards to the library, opening it on first use; without it,
// each gives the answer SDL gives on failure.
#define PD_SDL(fn) pd::sdl::real<&::fn>(#fn)

using pd::sdl::isOpen;

extern "C" {

Uint32 SDL_WasInit(Uint32 flags) { return isOpen() ? PD_SDL(SDL_WasInit)(flags) : 0; }
const char* SDL_GetError(void) {
  if (!isOpen()) return pd::sdl::openError().c_str();
  return PD_SDL(SDL_GetError)();
}
int SDL_InitSubSystem(Uint32 flags) {
  auto fn = PD_SDL(SDL_InitSubSystem);
  return fn ? fn(flags) : -1;
}
void SDL_QuitSubSystem(Uint32 flags) {
  if (isOpen()) PD_SDL(SDL_QuitSubSystem)(flags);
}
SDL_bool SDL_SetHint(const char* name, const char* value) {
  auto fn = PD_SDL(SDL_SetHint);
  return fn ? fn(name, value) : SDL_FALSE;
}
char* SDL_getenv(const char* name) {
  auto fn = PD_SDL(SDL_getenv);
  return fn ? fn(name) : nullptr;
}

SDL_Scancode SDL_GetScancodeFromName(const char* name) {
  if (name)
    if (int code = pd::sdl::scancodeFromName(name); code >= 0) return SDL_Scancode(code);
  auto fn = PD_SDL(SDL_GetScancodeFromName);
  return fn ? fn(name) : SDL_SCANCODE_UNKNOWN;
}
// The gamepad tables hold every name SDL knows, so these never need the library.
static_assert(pd::sdl::kGamepadButtons == SDL_CONTROLLER_BUTTON_MAX && pd::sdl::kGamepadAxes == SDL_CONTROLLER_AXIS_MAX);
SDL_GameControllerButton SDL_GameControllerGetButtonFromString(const char* name) {
  return name ? SDL_GameControllerButton(pd::sdl::gamepadButtonFromName(name)) : SDL_CONTROLLER_BUTTON_INVALID;
}
SDL_GameControllerAxis SDL_GameControllerGetAxisFromString(const char* name) {
  return name ? SDL_GameControllerAxis(pd::sdl::gamepadAxisFromName(name)) : SDL_CONTROLLER_AXIS_INVALID;
}

// Only called once a subsystem is up, so SDL is open; the checks keep a misuse from crashing.
int SDL_PollEvent(SDL_Event* event) {
  auto fn = PD_SDL(SDL_PollEvent);
  return fn ? fn(event) : 0;
}
Uint64 SDL_GetPerformanceCounter(void) {
  auto fn = PD_SDL(SDL_GetPerformanceCounter);
  return fn ? fn() : 0;
}
Uint64 SDL_GetPerformanceFrequency(void) {
  auto fn = PD_SDL(SDL_GetPerformanceFrequency);
  return fn ? fn() : 1;
}
int SDL_SetClipboardText(const char* text) {
  auto fn = PD_SDL(SDL_SetClipboardText);
  return fn ? fn(text) : -1;
}
int SDL_SetRelativeMouseMode(SDL_bool enabled) {
  auto fn = PD_SDL(SDL_SetRelativeMouseMode);
  return fn ? fn(enabled) : -1;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  auto fn = PD_SDL(SDL_CreateWindow);
  return fn ? fn(title, x, y, w, h, flags) : nullptr;
}
void SDL_DestroyWindow(SDL_Window* window) {
  if (auto fn = PD_SDL(SDL_DestroyWindow)) fn(window);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  if (auto fn = PD_SDL(SDL_GetWindowSize)) fn(window, w, h);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
  if (auto fn = PD_SDL(SDL_SetWindowSize)) fn(window, w, h);
}
void SDL_SetWindowMinimumSize(SDL_Window* window, int w, int h) {
  if (auto fn = PD_SDL(SDL_SetWindowMinimumSize)) fn(window, w, h);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
  auto fn = PD_SDL(SDL_SetWindowFullscreen);
  return fn ? fn(window, flags) : -1;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  auto fn = PD_SDL(SDL_GL_CreateContext);
  return fn ? fn(window) : nullptr;
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
  if (auto fn = PD_SDL(SDL_GL_DeleteContext)) fn(context);
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
  auto fn = PD_SDL(SDL_GL_MakeCurrent);
  return fn ? fn(window, context) : -1;
}
void SDL_GL_ResetAttributes(void) {
  if (auto fn = PD_SDL(SDL_GL_ResetAttributes)) fn();
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
  auto fn = PD_SDL(SDL_GL_SetAttribute);
  return fn ? fn(attr, value) : -1;
}
int SDL_GL_GetSwapInterval(void) {
  auto fn = PD_SDL(SDL_GL_GetSwapInterval);
  return fn ? fn() : 0;
}
int SDL_GL_SetSwapInterval(int interval) {
  auto fn = PD_SDL(SDL_GL_SetSwapInterval);
  return fn ? fn(interval) : -1;
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
  if (auto fn = PD_SDL(SDL_GL_GetDrawableSize)) fn(window, w, h);
}
void SDL_GL_SwapWindow(SDL_Window* window) {
  if (auto fn = PD_SDL(SDL_GL_SwapWindow)) fn(window);
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* want,
                                      SDL_AudioSpec* have, int changes) {
  auto fn = PD_SDL(SDL_OpenAudioDevice);
  return fn ? fn(device, capture, want, have, changes) : 0;
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID device, int paused) {
  if (auto fn = PD_SDL(SDL_PauseAudioDevice)) fn(device, paused);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID device) {
  if (auto fn = PD_SDL(SDL_CloseAudioDevice)) fn(device);
}

SDL_GameController* SDL_GameControllerOpen(int index) {
  auto fn = PD_SDL(SDL_GameControllerOpen);
  return fn ? fn(index) : nullptr;
}
void SDL_GameControllerClose(SDL_GameController* pad) {
  if (auto fn = PD_SDL(SDL_GameControllerClose)) fn(pad);
}
const char* SDL_GameControllerName(SDL_GameController* pad) {
  auto fn = PD_SDL(SDL_GameControllerName);
  return fn ? fn(pad) : nullptr;
}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController* pad) {
  auto fn = PD_SDL(SDL_GameControllerGetJoystick);
  return fn ? fn(pad) : nullptr;
}
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick* joystick) {
  auto fn = PD_SDL(SDL_JoystickInstanceID);
  return fn ? fn(joystick) : -1;
}

}  // extern "C"
