#include "game/frontend/InputBindingsText.h"

#include "engine/core/SceneObject.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"

namespace pd {

PD_REGISTER(InputBindingsText) {}

namespace {

// The actions in the order a player learns them, with the words the settings file uses.
struct Action {
  const char* key;
  const char* shown;
};
constexpr Action kActions[] = {{"fire", "Fire"},     {"zoom", "Zoom"},       {"jump", "Jump"},
                               {"crouch", "Crouch"}, {"reload", "Reload"},   {"grenade", "Grenade"},
                               {"weapon", "Weapon"}, {"use", "Use"},         {"pause", "Pause"}};

std::string bound(const char* device, const char* action) {
  return Settings::instance().getString(std::string("input.") + device + "." + action);
}

}  // namespace

std::string InputBindingsText::describe() {
  std::string out = "Move: " + bound("keyboard", "forward") + " " + bound("keyboard", "left") + " " +
                    bound("keyboard", "back") + " " + bound("keyboard", "right") + ", left stick.   Look: mouse, right stick\n";
  int column = 0;
  for (const Action& a : kActions) {
    std::string keys;
    for (const char* device : {"keyboard", "mouse", "gamepad"}) {
      std::string k = bound(device, a.key);
      if (k.empty()) continue;
      if (!keys.empty()) keys += " / ";
      keys += k;
    }
    if (keys.empty()) keys = "-";
    out += std::string(a.shown) + ": " + keys + (++column % 3 == 0 ? "\n" : "     ");
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

void InputBindingsText::onStart() {
  if (auto* text = object().getComponent<Text>()) text->setText(describe());
}

}  // namespace pd
