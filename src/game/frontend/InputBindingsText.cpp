/*
 * Turns the input settings into readable lines and writes them into one or two texts. For each
 * action the setting of every device is read, translated into a player's words and joined into one
 * line; the finished lines are then split between the columns. This happens once, at start, so a
 * later change of the settings does not reach the texts by itself.
 */
#include "game/frontend/InputBindingsText.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"

#include <map>

namespace pd {

PD_REGISTER(InputBindingsText) { r.PD_FIELD(InputBindingsText, secondColumn); }

namespace {

// The actions in the order a player learns them, with the words the settings file uses.
struct Action {
  // Last part of the setting's name, so it must match the settings file; `shown` is free wording.
  const char* key;
  const char* shown;
};
constexpr Action kActions[] = {{"fire", "Fire"},     {"zoom", "Zoom"},     {"jump", "Jump"},
                               {"crouch", "Crouch"}, {"reload", "Reload"}, {"grenade", "Grenade"},
                               {"weapon", "Weapon"}, {"use", "Use"},       {"pause", "Pause"}};

// Mouse and gamepad controls as a player calls them; keys read as they are written.
std::string spoken(const std::string& control) {
  static const std::map<std::string, std::string> kNames = {
      {"MouseLeft", "Left click"}, {"MouseRight", "Right click"}, {"MouseMiddle", "Middle click"},
      {"righttrigger", "RT"},      {"lefttrigger", "LT"},         {"rightshoulder", "RB"},
      {"leftshoulder", "LB"},      {"a", "A"},                    {"b", "B"},
      {"x", "X"},                  {"y", "Y"},                    {"start", "Start"},
      {"back", "Back"}};
  // The lookup is exact, case included, and does not know which device the control belongs to.
  auto it = kNames.find(control);
  return it == kNames.end() ? control : it->second;
}

std::string bound(const char* device, const char* action) {
  return spoken(Settings::instance().getString(std::string("input.") + device + "." + action));
}

}  // namespace

std::vector<std::string> InputBindingsText::describe() {
  std::vector<std::string> lines;
  lines.push_back("Move: " + bound("keyboard", "forward") + " " + bound("keyboard", "left") + " " +
                  bound("keyboard", "back") + " " + bound("keyboard", "right") + " / left stick");
  lines.push_back("Look: mouse / right stick");
  for (const Action& a : kActions) {
    std::string keys;
    for (const char* device : {"keyboard", "mouse", "gamepad"}) {
      std::string k = bound(device, a.key);
      // A device without a binding adds neither a name nor a separator, and "-" appears only when
      // all three have none.
      if (k.empty()) continue;
      keys += (keys.empty() ? "" : " / ") + k;
    }
    lines.push_back(std::string(a.shown) + ": " + (keys.empty() ? "-" : keys));
  }
  return lines;
}

void InputBindingsText::onStart() {
  const std::vector<std::string> lines = describe();
  Text* second = secondColumn.get();
  // The first column takes the odd line: 11 lines split into 6 and 5. Without a second column it
  // takes them all.
  const size_t split = second ? (lines.size() + 1) / 2 : lines.size();
  std::string first, rest;
  for (size_t i = 0; i < lines.size(); ++i) (i < split ? first : rest) += lines[i] + "\n";
  if (auto* text = object().getComponent<Text>()) text->setText(first);
  if (second) second->setText(rest);
}

}  // namespace pd
