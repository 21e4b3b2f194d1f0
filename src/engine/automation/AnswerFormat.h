#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace pd {

/// Prints values the way every driver answer does: numbers in their shortest round-trip form, booleans as
/// true/false, texts as JSON strings, records and arrays as compact JSON.
class AnswerFormat {
 public:
  /// Compact JSON with shortest numbers. A number that came from a float prints as that float (0.1, not
  /// 0.10000000149011612); invalid UTF-8 in texts is replaced rather than refused.
  static std::string json(const nlohmann::json& value);
  /// As above, keeping the order the keys were written in.
  static std::string json(const nlohmann::ordered_json& value);
  /// Seconds on the clocks, rounded to the microsecond so that sums of steps print as written (1.05).
  static std::string seconds(double value);
  /// A text as a JSON string.
  static std::string text(const std::string& value);
  /// Outside input quoted in an answer: at most kExcerptLimit bytes of it (cut at a character boundary and
  /// marked "…" when longer), control bytes escaped as \xNN.
  static std::string excerpt(std::string_view input, size_t limit = kExcerptLimit);
  static constexpr size_t kExcerptLimit = 200;
  /// The most an error answer prints, excerpts included.
  static constexpr size_t kLineLimit = 1000;
  /// A vector as a JSON array of shortest numbers.
  static std::string vector(const glm::vec3& v);
  /// Whether two printed values mean the same: the same text, or the same JSON once parsed.
  static bool same(const std::string& expected, const std::string& actual);
};

}  // namespace pd
