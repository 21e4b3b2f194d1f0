#pragma once

#include "engine/core/Json.h"

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

/// An authored animation state machine: parameters, states and the transitions between them. Read-only
/// once built; many animators share one.
struct AnimatorController {
  /// What kind of value a parameter holds. A trigger is a bool that a transition consumes when it fires.
  enum class ParamType { Bool, Float, Trigger };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::Bool;
    float defaultValue = 0.0f;  ///< 0 or 1 for bools and triggers
  };

  /// One motion of a state blended by a float parameter (idle, walk, run on a speed value).
  struct Motion {
    std::string name;
    float threshold = 0.0f;
  };
  struct State {
    std::string name;
    float length = 1.0f;  ///< seconds of one pass at speed 1
    bool loop = false;
    float speed = 1.0f;
    int blendParameter = -1;       ///< float parameter index driving `motions`, or -1
    std::vector<Motion> motions;   ///< sorted by threshold
    glm::vec3 rootVelocity{0.0f};  ///< units per second in the object's own axes, for objects moved by their animation
    float rootTurn = 0.0f;         ///< degrees per second about the up axis, positive to the right
    /// Named values over the state's time (seconds, value), sorted: an overlay's opacity, a limb's angle.
    std::map<std::string, std::vector<std::pair<float, float>>> curves;
  };

  /// How a condition tests its parameter.
  enum class Test { IsTrue, IsFalse, Greater, Less, Trigger };
  struct Condition {
    int parameter = 0;
    Test test = Test::IsTrue;
    float value = 0.0f;
  };
  struct Transition {
    int from = -1;  ///< state index, or -1 for "from any state"
    int to = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;  ///< normalised time the source state must reach first
    float duration = 0.0f;          ///< seconds of cross-fade, for the renderer
    bool toSelf = false;            ///< an any-state transition may restart the state it is in
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;  ///< in priority order: any-state ones first, then as authored
  int defaultState = 0;

  /// Index of a parameter or state by name, -1 when absent.
  int parameterIndex(const std::string& name) const;
  int stateIndex(const std::string& name) const;

  /// A controller or every problem found in it.
  struct ParseResult {
    std::shared_ptr<const AnimatorController> controller;
    std::vector<std::string> errors;  ///< "JSON pointer: reason"
  };
  /// Builds a controller from its JSON description; never throws.
  static ParseResult fromJson(const nlohmann::json& description);
  /// Parses text (a controller file) and builds it; errors carry `sourceName` in front.
  static ParseResult parse(std::string_view text, const std::string& sourceName);
  /// Reads a controller file and builds it; errors carry the path in front.
  static ParseResult load(const std::filesystem::path& file);

  /// Bounds on a controller file: far above any authored one.
  static constexpr JsonLimits kLimits{std::size_t{1} << 20, 32};

 private:
  static ParseResult fromDocument(const Result<nlohmann::json>& document, const std::string& sourceName);
};

}  // namespace pd
