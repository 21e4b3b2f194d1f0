/*
 * Turns JSON values, texts, vectors and clock times into the strings that answers carry. Both json
 * overloads feed one recursive printer, which sends floats through number and strings through
 * text, so a value looks the same at whatever depth it sits. The comparison in same runs through
 * that printer too, while excerpt works on the raw bytes of input that is quoted back. No state is
 * kept between calls.
 */
#include "engine/automation/AnswerFormat.h"

#include "engine/core/Json.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

#include <cmath>

namespace pd {
namespace {

std::string number(double d) {
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  // A double that survives the round trip through float loses nothing in the shorter float form.
  // The double 0.1 does not survive it and is printed as a double.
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

// The first `limit` bytes of `text`, backed up so no UTF-8 sequence is cut in half.
std::string_view clip(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte dropped; while it is a continuation byte, the cut lies inside a
  // character. With limit 200 and a three-byte character at bytes 199 to 201, end steps back to
  // 199 and the whole character goes.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string AnswerFormat::excerpt(std::string_view input, size_t limit) {
  // The limit counts input bytes before escaping, so the result can be longer: one newline becomes
  // the four characters \x0a.
  const std::string_view kept = clip(input, limit);
  std::string out;
  out.reserve(kept.size());
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : kept) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += ch;
    }
  }
  if (kept.size() < input.size()) out += "…";
  return out;
}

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
  // By default dump throws on invalid UTF-8, hence the replace handler.
  return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AnswerFormat::vector(const glm::vec3& v) {
  return "[" + formatNumber(v.x) + "," + formatNumber(v.y) + "," + formatNumber(v.z) + "]";
}

bool AnswerFormat::same(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  // The expected side is outside input: parsed with the depth limit, so no nesting can exhaust the stack.
  const Result<nlohmann::json> a = parseJsonLimited(expected);
  const Result<nlohmann::json> b = parseJsonLimited(actual);
  // The texts already differ here, so a side that is not JSON settles the matter. For two objects
  // the order of keys does not count, because nlohmann::json keeps them sorted.
  if (!a || !b) return false;
  // Both sides go through the same printing, so "[1, 2]" and "[1,2]" agree and 0.5 matches 0.50.
  return json(*a) == json(*b);
}

}  // namespace pd
