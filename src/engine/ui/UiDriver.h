#pragma once
#include <string>

namespace pd {

class SceneObject;

/// The answer of a driver command on a widget: a printed value, or the reason it failed.
struct UiReply {
  std::string value;
  std::string error;
  bool ok() const { return error.empty(); }
  static UiReply done(std::string v = {}) { return {std::move(v), {}}; }
  static UiReply fail(std::string why) { return {{}, std::move(why)}; }
};

/// What the automation driver does to widgets. Values print as the driver prints them: numbers shortest,
/// booleans true/false, texts as JSON strings.
class UiDriver {
 public:
  /// Presses and releases the button there (a click), or flips the toggle; an error when hidden or not interactable.
  static UiReply tap(SceneObject* object);
  static UiReply press(SceneObject* object);
  static UiReply release(SceneObject* object);
  /// Moves the slider there to a value, firing its change event.
  static UiReply slide(SceneObject* object, float value);
  /// The text of the label there (or of the first label below it).
  static UiReply text(SceneObject* object);
  /// Whether the widget there can be operated: its own switch and every group above it.
  static UiReply interactable(SceneObject* object);
  /// The panel group's opacity there, else the graphic's colour alpha.
  static UiReply opacity(SceneObject* object);
  /// The image's fill amount there.
  static UiReply fill(SceneObject* object);
};

}  // namespace pd
