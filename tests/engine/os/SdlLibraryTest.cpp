/*
 * Checks the engine's key and gamepad name look-ups against the answers of SDL itself.
 * sdl::function fetches SDL's own function by name, and its result for each spelling is compared
 * with the engine's table or with the plain SDL call. The spellings come from SDL's name lists, in
 * several letter cases, plus some malformed ones. Each fetched pointer is checked for null before
 * it is called.
 */
#include "engine/os/SdlLibrary.h"
#include "engine/os/SdlNames.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <string>

namespace pd::test {
namespace {

// The step through unsigned char is needed because tolower and toupper are undefined for negative
// values other than EOF, which a plain char can hold.
std::string changeCase(std::string s, int (*to)(int)) {
  for (char& c : s) c = char(to(static_cast<unsigned char>(c)));
  return s;
}

// This test program links SDL, so the library's own look-ups are at hand to hold the tables against.
TEST(SdlLibraryTest, TheLinkedLibraryIsTakenAndItsOwnFunctionsFound) {
  EXPECT_TRUE(sdl::isOpen());
  EXPECT_NE(sdl::function("SDL_GetScancodeFromName"), nullptr);
  EXPECT_EQ(sdl::function("SDL_NoSuchFunction"), nullptr);
}

TEST(SdlLibraryTest, KeyNamesReadAsSdlReadsThemAndCoverAFullKeyboard) {
  auto sdlLookup = reinterpret_cast<SDL_Scancode (*)(const char*)>(sdl::function("SDL_GetScancodeFromName"));
  ASSERT_NE(sdlLookup, nullptr);
  int covered = 0;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const std::string name = SDL_GetScancodeName(SDL_Scancode(code));
    // SDL gives an empty name for codes it has no name for; there is nothing to look up.
    if (name.empty()) continue;
    for (const std::string& spelling : {name, changeCase(name, ::tolower), changeCase(name, ::toupper)}) {
      const int ours = sdl::scancodeFromName(spelling);
      // A negative result means the table lacks the name, which is allowed here. Only an answer
      // that is given must equal SDL's.
      if (ours >= 0) {
        EXPECT_EQ(ours, int(sdlLookup(spelling.c_str()))) << spelling;
      }
    }
    // For these two ranges a gap is not allowed: the letters through the keypad's period, and the
    // eight modifier keys.
    const bool mainKeyboard = (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_KP_PERIOD) ||
                              (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI);
    if (mainKeyboard) {
      EXPECT_EQ(sdl::scancodeFromName(name), code) << name;
    }
    // Counts a code once, by its name as SDL spells it, whatever the other two spellings gave.
    covered += sdl::scancodeFromName(name) >= 0;
  }
  EXPECT_GT(covered, 100);
  // Names the table lacks still reach SDL through the forwarded look-up.
  EXPECT_EQ(SDL_GetScancodeFromName("AudioMute"), SDL_SCANCODE_AUDIOMUTE);
  EXPECT_EQ(SDL_GetScancodeFromName("left shift"), SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(SDL_GetScancodeFromName("NoSuchKey"), SDL_SCANCODE_UNKNOWN);
}

TEST(SdlLibraryTest, GamepadNamesAreSdlsWholeTables) {
  auto sdlButton =
      reinterpret_cast<SDL_GameControllerButton (*)(const char*)>(sdl::function("SDL_GameControllerGetButtonFromString"));
  auto sdlAxis =
      reinterpret_cast<SDL_GameControllerAxis (*)(const char*)>(sdl::function("SDL_GameControllerGetAxisFromString"));
  ASSERT_NE(sdlButton, nullptr);
  ASSERT_NE(sdlAxis, nullptr);
  // Malformed input: empty, a lone sign, an unknown word, a trailing character, a double sign and
  // a leading space. Both sides must agree on these as well.
  std::vector<std::string> names = {"", "+", "nonsense", "leftx2", "++leftx", " a"};
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    names.push_back(SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)));
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    for (const char* sign : {"", "+", "-"})
      names.push_back(sign + std::string(SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(a))));
  // Walks over a copy, since push_back on the vector being walked could move its storage and break
  // the loop.
  for (const std::string& name : std::vector<std::string>(names)) names.push_back(changeCase(name, ::toupper));
  for (const std::string& name : names) {
    EXPECT_EQ(SDL_GameControllerGetButtonFromString(name.c_str()), sdlButton(name.c_str())) << name;
    EXPECT_EQ(SDL_GameControllerGetAxisFromString(name.c_str()), sdlAxis(name.c_str())) << name;
  }
}

}  // namespace
}  // namespace pd::test
