#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

/// One word of a driver command: bare, a JSON string in double quotes (for names with spaces), or a JSON
/// array or object (spaces inside it included).
struct Word {
  std::string text;   ///< the word with quotes and escapes resolved
  std::string raw;    ///< the word as written
  bool quoted = false;
  size_t begin = 0;   ///< offsets of the raw word in the line
  size_t end = 0;
};

/// A driver command line split into words.
class CommandLine {
 public:
  /// Splits `line`; an unterminated or malformed quoted word gives an error in `error`.
  static std::optional<CommandLine> parse(std::string_view line, std::string& error);

  const std::vector<Word>& words() const { return words_; }
  size_t size() const { return words_.size(); }
  bool empty() const { return words_.empty(); }
  const Word& operator[](size_t i) const { return words_[i]; }
  /// The line as written.
  const std::string& text() const { return text_; }
  /// The raw text from word `i` to the end of the line, trimmed.
  std::string rest(size_t i) const;
  /// The words `from` up to (not including) `to`, re-joined as one command line.
  CommandLine slice(size_t from, size_t to) const;

 private:
  std::string text_;
  std::vector<Word> words_;
};

}  // namespace pd
