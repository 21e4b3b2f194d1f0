#pragma once
#include <cstddef>
#include <string>

namespace pd {

class Animator;
class SceneObject;

/// The parachute intro's lookups. A tagged object, a child or an animator a step expects and does not find is
/// skipped with one log line naming the step, never a crash: an intro missing a piece still plays to its end.
struct IntroLookup {
  /// The first active object with the tag, or null (logged).
  static SceneObject* tagged(const std::string& tag, const char* step);
  /// Child `index` of `parent`, or null (logged; a null parent was logged already).
  static SceneObject* child(SceneObject* parent, std::size_t index, const char* step);
  /// The animator on `o`, or null (logged).
  static Animator* animator(SceneObject* o, const char* step);
  /// Sets a bool of the animator on `o`, if there is one.
  static void setBool(SceneObject* o, const char* parameter, bool value, const char* step);
  /// Shows or hides `o`, if there is one.
  static void show(SceneObject* o, bool on);
};

}  // namespace pd
