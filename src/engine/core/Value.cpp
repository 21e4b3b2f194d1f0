/*
 * Converts operation arguments between their variant form and text. parseArgWord() reads a word,
 * formatArg() writes one, and coerceArg() fits a value to the kind an operation takes. The kind
 * can change on the way: float 7 prints as 7, parses back as an int, and coerceArg() turns it into
 * a float again when one is wanted.
 */
#include "engine/core/Value.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace pd {

std::optional<Arg> coerceArg(const Arg& v, ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return Arg{};
    case ArgKind::Bool:
      if (auto* b = std::get_if<bool>(&v)) return Arg{*b};
      if (auto* i = std::get_if<int>(&v)) return Arg{*i != 0};
      if (std::holds_alternative<std::monostate>(v)) return Arg{false};
      return std::nullopt;
    case ArgKind::Int:
      if (auto* i = std::get_if<int>(&v)) return Arg{*i};
      if (auto* b = std::get_if<bool>(&v)) return Arg{int(*b)};
      if (auto* f = std::get_if<float>(&v)) {
        // 2.0 becomes 2, while 2.5 is refused rather than rounded.
        if (std::floor(*f) == *f) return Arg{int(*f)};
        return std::nullopt;
      }
      if (std::holds_alternative<std::monostate>(v)) return Arg{0};
      return std::nullopt;
    case ArgKind::Float:
      if (auto* f = std::get_if<float>(&v)) return Arg{*f};
      if (auto* i = std::get_if<int>(&v)) return Arg{float(*i)};
      if (std::holds_alternative<std::monostate>(v)) return Arg{0.0f};
      return std::nullopt;
    case ArgKind::Text:
      if (auto* s = std::get_if<std::string>(&v)) return Arg{*s};
      if (std::holds_alternative<std::monostate>(v)) return Arg{std::string{}};
      return Arg{formatArg(v)};
  }
  return std::nullopt;
}

Arg parseArgWord(const std::string& w) {
  if (w.empty()) return Arg{};
  if (w == "true") return Arg{true};
  if (w == "false") return Arg{false};
  if (w.front() == '"') {
    // Parsed without exceptions: a malformed literal does not come out as a string, so the word is
    // kept as written, quote included.
    auto j = nlohmann::json::parse(w, nullptr, false);
    if (j.is_string()) return Arg{j.get<std::string>()};
    return Arg{w};
  }
  int i = 0;
  auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), i);
  // The whole word must be consumed. For 0.5 the integer read stops at the dot and the float read
  // takes over; 12px fails both and stays text. An integer too large for int, such as 3000000000,
  // also becomes a float.
  if (ec == std::errc{} && p == w.data() + w.size()) return Arg{i};
  float f = 0;
  auto [p2, ec2] = std::from_chars(w.data(), w.data() + w.size(), f);
  if (ec2 == std::errc{} && p2 == w.data() + w.size()) return Arg{f};
  return Arg{w};
}

std::string formatNumber(float value) {
  if (std::isnan(value)) return "nan";
  // Negative zero compares equal to 0 and so loses its sign.
  if (value == 0) return "0";
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, p);
}

std::string formatNumber(double value) {
  if (std::isnan(value)) return "nan";
  if (value == 0) return "0";
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, p);
}

std::string formatArg(const Arg& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return formatNumber(*f);
  if (auto* s = std::get_if<std::string>(&v)) return nlohmann::json(*s).dump();
  return "";
}

}  // namespace pd
