#pragma once
#include <optional>
#include <string>
#include <variant>

namespace pd {

/// The argument of an operation called by name: none, bool, int, float or text.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

/// What an operation takes.
enum class ArgKind { None, Bool, Int, Float, Text };

/// Converts an argument to what an operation takes; empty when it cannot (a word where a number is needed).
std::optional<Arg> coerceArg(const Arg& value, ArgKind kind);

/// Parses a driver or binding word into an argument: true/false, an integer, a number, or text (JSON string or bare).
Arg parseArgWord(const std::string& word);

/// The shortest decimal form that reads back as the same float (7, 0.5, 4.27).
std::string formatNumber(double value);
std::string formatNumber(float value);

/// The driver's printed form of an argument: numbers shortest, booleans true/false, text as a JSON string.
std::string formatArg(const Arg& value);

}  // namespace pd
