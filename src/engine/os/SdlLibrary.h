#pragma once
#include <string>

namespace pd::sdl {

/// SDL is opened by the game the first time a window, an audio device or a gamepad is wanted, not linked:
/// SDL and the forty libraries it brings (window systems, sound servers, codecs) would otherwise be loaded
/// and relocated at every start, headless runs included, which never use them. The `SDL_*` functions the
/// game calls are defined in engine/os and forward to the library; until it is open, `SDL_WasInit` says
/// nothing is initialised, key and gamepad names are read from our own copy of SDL's tables, and without
/// the library the functions fail the way SDL's do (`SDL_InitSubSystem` returns -1 and `SDL_GetError`
/// says why).

/// The address of SDL's own function `name`, opening the library on first use; null when it cannot be had.
void* function(const char* name);
/// True when the library is in the process (opened here, or linked by a test).
bool isOpen();
/// Why the library could not be opened; empty while no attempt failed.
const std::string& openError();

}  // namespace pd::sdl
