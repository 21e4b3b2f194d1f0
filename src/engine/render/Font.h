#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace pd {

/// One rasterised glyph: where it sits relative to the pen on the baseline, and where it lies in its atlas page.
struct Glyph {
  glm::vec2 offset{0.0f};  ///< top-left of the bitmap relative to the pen position on the baseline
  glm::vec2 size{0.0f};    ///< bitmap size in pixels (0 for blanks)
  glm::vec2 uv0{0.0f}, uv1{0.0f};  ///< texture coordinates in the page
  float advance = 0.0f;    ///< pen advance in pixels
  int page = -1;           ///< atlas page index, -1 for blanks
  int index = 0;           ///< glyph index in the font, used for kerning
};

/// One line of wrapped text as a byte range of the source and its width in pixels.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0.0f;
};

/// A TrueType font with a glyph atlas held as CPU bitmaps; measures, wraps and rasterises text without any GPU.
class Font {
 public:
  /// Loads a font from a .ttf file; empty when the file is missing or not a font.
  static std::shared_ptr<Font> load(const std::string& path);
  /// Loads the game's text font (DejaVu Sans), looking in PARADROP_FONT_DIR then the system font folder.
  static std::shared_ptr<Font> loadDefault();
  /// Builds a font from the bytes of a .ttf file; empty when they are not a font.
  static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Distance from the baseline up to the top of the tallest glyphs at this pixel size.
  float ascent(float px) const;
  /// Distance from the baseline down to the lowest glyphs (positive).
  float descent(float px) const;
  /// Baseline-to-baseline distance.
  float lineHeight(float px) const;

  /// Width of one line of text (newlines are treated as ends of lines; the widest line counts).
  float measureWidth(std::string_view utf8, float px) const;
  /// Splits text into lines at newlines and, when wrapWidth > 0, at spaces (or inside a word too long for a line).
  std::vector<TextLine> wrap(std::string_view utf8, float px, float wrapWidth) const;
  /// Size of the block that wrap() would produce.
  glm::vec2 measure(std::string_view utf8, float px, float wrapWidth) const;

  /// Pen advance of one character including kerning against the previous one (0 for none).
  float advance(char32_t prev, char32_t cp, float px) const;
  /// The glyph of a character at a pixel size, rasterised into the atlas on first use.
  const Glyph& glyph(char32_t cp, float px);
  /// The atlas pages (1-channel coverage images); a new page is opened when one fills.
  const std::vector<std::shared_ptr<Image>>& pages() const { return pages_; }

  /// Decodes one UTF-8 character at pos and moves pos past it; malformed bytes read as U+FFFD.
  static char32_t decodeUtf8(std::string_view s, size_t& pos);
  /// Rounds a requested size to the size glyphs are rasterised at.
  static int pixelSize(float px);

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  bool place(int w, int h, int& x, int& y);

  /// A character's glyph index and unscaled advance, looked up in the font file once.
  struct Metrics {
    int index = 0;
    int advance = 0;
  };
  const Metrics& metrics(char32_t cp) const;
  int kerning(int leftIndex, int rightIndex) const;
  float scale(float px) const;
  std::vector<TextLine> wrapUncached(std::string_view utf8, float px, float wrapWidth) const;

  std::unique_ptr<Impl> impl_;
  // Text is measured again every frame a label is drawn, so what the font file answers is kept: metrics
  // per character (ASCII in a table), kerning per glyph pair, and the wrapped lines of recent labels.
  mutable std::vector<Metrics> asciiMetrics_;
  mutable std::unordered_map<char32_t, Metrics> otherMetrics_;
  mutable std::unordered_map<uint64_t, int> kerning_;
  struct WrapKey {
    std::string text;
    int px;
    float width;
    bool operator==(const WrapKey&) const = default;
  };
  struct WrapKeyHash {
    size_t operator()(const WrapKey& k) const;
  };
  mutable std::unordered_map<WrapKey, std::vector<TextLine>, WrapKeyHash> wrapped_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Image>> pages_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace pd
