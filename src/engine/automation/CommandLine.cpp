/*
 * Splits a command line into words and remembers where each one sits in the original text. The
 * scanner picks one of three word forms by the first character: quoted, bracketed or bare. Because
 * the offsets are kept, rest and slice can hand back the text exactly as written instead of gluing
 * words together.
 */
#include "engine/automation/CommandLine.h"

#include <nlohmann/json.hpp>

namespace pd {
namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::optional<CommandLine> CommandLine::parse(std::string_view line, std::string& error) {
  CommandLine out;
  out.text_ = std::string(line);
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i >= line.size()) break;
    Word w;
    w.begin = i;
    if (line[i] == '"') {
      size_t j = i + 1;
      // A backslash skips the character after it, so \" does not end the word. A backslash at the
      // very end pushes j past the line, which still counts as unterminated.
      for (; j < line.size() && line[j] != '"'; ++j)
        if (line[j] == '\\') ++j;
      if (j >= line.size()) {
        error = "unterminated quoted word at column " + std::to_string(i + 1);
        return std::nullopt;
      }
      w.raw = std::string(line.substr(i, j + 1 - i));
      auto parsed = nlohmann::json::parse(w.raw, nullptr, false);
      // With exceptions turned off, a bad escape yields a discarded value, which is not a string.
      if (!parsed.is_string()) {
        error = "malformed quoted word " + w.raw;
        return std::nullopt;
      }
      w.text = parsed.get<std::string>();
      w.quoted = true;
      i = j + 1;
      if (i < line.size() && !isSpace(line[i])) {
        error = "a quoted word must be followed by a space, at column " + std::to_string(i + 1);
        return std::nullopt;
      }
    } else if (line[i] == '[' || line[i] == '{') {
      // A JSON array or object is one word, spaces and quoted texts inside it included.
      size_t j = i;
      // Brackets inside quoted texts must not count, so depth changes only while inText is false.
      int depth = 0;
      bool inText = false;
      for (; j < line.size(); ++j) {
        const char ch = line[j];
        if (inText) {
          if (ch == '\\') ++j;
          else if (ch == '"') inText = false;
        } else if (ch == '"') {
          inText = true;
        } else if (ch == '[' || ch == '{') {
          ++depth;
        } else if ((ch == ']' || ch == '}') && --depth == 0) {
          ++j;
          break;
        }
      }
      if (depth != 0 || inText) {
        error = "unbalanced brackets or quotes from column " + std::to_string(i + 1);
        return std::nullopt;
      }
      while (j < line.size() && !isSpace(line[j])) ++j;
      // Characters glued to the closing bracket stay in the word: [1]x is one word.
      w.raw = std::string(line.substr(i, j - i));
      w.text = w.raw;
      i = j;
    } else {
      size_t j = i;
      while (j < line.size() && !isSpace(line[j])) ++j;
      w.raw = std::string(line.substr(i, j - i));
      w.text = w.raw;
      i = j;
    }
    w.end = i;
    out.words_.push_back(std::move(w));
  }
  return out;
}

std::string CommandLine::rest(size_t i) const {
  if (i >= words_.size()) return {};
  size_t end = text_.size();
  while (end > words_[i].begin && isSpace(text_[end - 1])) --end;
  return text_.substr(words_[i].begin, end - words_[i].begin);
}

// Offsets are shifted to the new text so that rest also works on the slice. In "expect count @Door
// = 3", slice(1, 3) has base 7: the text becomes "count @Door" and @Door moves from 13 to 6. An
// empty range gives an empty command line.
CommandLine CommandLine::slice(size_t from, size_t to) const {
  CommandLine out;
  to = std::min(to, words_.size());
  if (from >= to) return out;
  const size_t base = words_[from].begin;
  out.text_ = text_.substr(base, words_[to - 1].end - base);
  for (size_t i = from; i < to; ++i) {
    Word w = words_[i];
    w.begin -= base;
    w.end -= base;
    out.words_.push_back(std::move(w));
  }
  return out;
}

}  // namespace pd
