#include "engine/automation/AnswerFormat.h"

#include "engine/core/Value.h"

#include <cmath>

namespace pd {
namespace {

std::string number(double d) {
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  const float f = float(d);
  if (double(f) == d) return formatNumber(f);
  return formatNumber(d);
}

template <class J>
void print(const J& j, std::string& out) {
  using T = nlohmann::json::value_t;
  switch (j.type()) {
    case T::null: out += "null"; break;
    case T::boolean: out += j.template get<bool>() ? "true" : "false"; break;
    case T::number_integer: out += std::to_string(j.template get<int64_t>()); break;
    case T::number_unsigned: out += std::to_string(j.template get<uint64_t>()); break;
    case T::number_float: out += number(j.template get<double>()); break;
    case T::string: out += AnswerFormat::text(j.template get<std::string>()); break;
    case T::array: {
      out += '[';
      bool first = true;
      for (auto& e : j) {
        if (!first) out += ',';
        first = false;
        print(e, out);
      }
      out += ']';
      break;
    }
    case T::object: {
      out += '{';
      bool first = true;
      for (auto& [k, v] : j.items()) {
        if (!first) out += ',';
        first = false;
        out += AnswerFormat::text(k);
        out += ':';
        print(v, out);
      }
      out += '}';
      break;
    }
    default: out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); break;
  }
}

}  // namespace

std::string AnswerFormat::json(const nlohmann::json& value) {
  std::string out;
  print(value, out);
  return out;
}

std::string AnswerFormat::json(const nlohmann::ordered_json& value) {
  std::string out;
  print(value, out);
  return out;
}

std::string AnswerFormat::seconds(double value) { return formatNumber(std::round(value * 1e6) / 1e6); }

std::string AnswerFormat::text(const std::string& value) {
  return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnswerFormat::vector(const glm::vec3& v) {
  return "[" + formatNumber(v.x) + "," + formatNumber(v.y) + "," + formatNumber(v.z) + "]";
}

bool AnswerFormat::same(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  auto a = nlohmann::json::parse(expected, nullptr, false);
  auto b = nlohmann::json::parse(actual, nullptr, false);
  if (a.is_discarded() || b.is_discarded()) return false;
  // Both sides go through the same printing, so "[1, 2]" and "[1,2]" agree and 0.5 matches 0.50.
  return json(a) == json(b);
}

}  // namespace pd
