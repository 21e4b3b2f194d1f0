/*
 * Turns UTF-8 text into measured, wrapped lines and into glyph bitmaps packed in shared atlas
 * pages, with stb_truetype reading the font. Measuring runs from wrap through wrapUncached to
 * advance, which adds kerning to the unscaled metrics and scales the sum. Drawing goes through
 * glyph, which rasterises once per character and rounded size into the space that place hands out.
 * Both paths round sizes with pixelSize, so measured widths match the drawn glyphs. Even const
 * methods fill caches and nothing here locks, so one font must not be used from two threads at
 * once.
 */
#include "engine/render/Font.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace pd {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPad = 1;
// Labels whose lines are kept; more distinct texts than this (a counter ticking through values) start over.
constexpr size_t kWrapCacheSize = 512;
// Font files bigger than this are not fonts the game ships (DejaVu Sans is 0.7 MB).
constexpr size_t kMaxFontBytes = 32u << 20;

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

// stbtt_fontinfo keeps a pointer into bytes rather than a copy, so bytes must stay unchanged for
// as long as info is used.
struct Font::Impl {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  float scale(float px) const { return stbtt_ScaleForPixelHeight(&info, float(pixelSize(px))); }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  // A TrueType file opens with a 12-byte header, so anything shorter cannot be a font.
  if (impl->bytes.size() < 12) return nullptr;
  int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) return nullptr;
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  const Result<std::string> file = readFileLimited(path, kMaxFontBytes);
  if (!file) return nullptr;
  return fromBytes(std::vector<uint8_t>(file->begin(), file->end()));
}

std::shared_ptr<Font> Font::loadDefault() {
  if (const char* dir = std::getenv("PARADROP_FONT_DIR")) {
    if (auto f = load(std::string(dir) + "/DejaVuSans.ttf")) return f;
  }
  return load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

// Whole sizes from 4 to 256 bound the number of bitmaps per character: 13.6 becomes 14, 2 becomes
// 4 and 300 becomes 256.
int Font::pixelSize(float px) { return std::clamp(int(std::lround(px)), 4, 256); }

float Font::ascent(float px) const { return float(impl_->ascent) * impl_->scale(px); }
// stb_truetype gives the descent as a negative number, hence the sign flip here and the
// subtraction in lineHeight.
float Font::descent(float px) const { return -float(impl_->descent) * impl_->scale(px); }
float Font::lineHeight(float px) const {
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(px);
}

// Needs pos inside s. The lead byte gives the length and each continuation byte adds six bits: E2
// 82 AC starts as 2, becomes 0x82, then 0x20AC. A bad lead byte, a cut-off sequence or a wrong
// continuation byte moves pos by just one, so decoding resumes at the next byte and a loop over
// the text still ends.
char32_t Font::decodeUtf8(std::string_view s, size_t& pos) {
  auto byte = [&](size_t i) { return uint8_t(s[i]); };
  uint8_t b0 = byte(pos);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || pos + size_t(len) > s.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int i = 1; i < len; ++i) {
    uint8_t b = byte(pos + size_t(i));
    if ((b >> 6) != 2) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value each length may encode: C0 80 decodes to 0, which is below 0x80, so this
  // overlong form reads as U+FFFD.
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  pos += size_t(len);
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// The reference stays valid across later lookups, as the ASCII table is sized once and
// unordered_map does not move its elements. advance relies on this: it holds one reference while
// fetching another.
const Font::Metrics& Font::metrics(char32_t cp) const {
  auto lookUp = [this](char32_t c) {
    Metrics m;
    m.index = stbtt_FindGlyphIndex(&impl_->info, int(c));
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, m.index, &m.advance, &lsb);
    return m;
  };
  if (cp < 128) {
    if (asciiMetrics_.empty()) {
      asciiMetrics_.resize(128);
      for (char32_t c = 0; c < 128; ++c) asciiMetrics_[c] = lookUp(c);
    }
    return asciiMetrics_[cp];
  }
  auto it = otherMetrics_.find(cp);
  if (it == otherMetrics_.end()) it = otherMetrics_.emplace(cp, lookUp(cp)).first;
  return it->second;
}

int Font::kerning(int left, int right) const {
  const uint64_t key = (uint64_t(uint32_t(left)) << 32) | uint32_t(right);
  auto it = kerning_.find(key);
  if (it == kerning_.end()) it = kerning_.emplace(key, stbtt_GetGlyphKernAdvance(&impl_->info, left, right)).first;
  return it->second;
}

float Font::scale(float px) const { return impl_->scale(px); }

float Font::advance(char32_t prev, char32_t cp, float px) const {
  const Metrics& m = metrics(cp);
  const int kern = prev ? kerning(metrics(prev).index, m.index) : 0;
  return float(m.advance + kern) * scale(px);
}

size_t Font::WrapKeyHash::operator()(const WrapKey& k) const {
  return std::hash<std::string>()(k.text) ^ (size_t(k.px) * 0x9E3779B97F4A7C15ull) ^ std::hash<float>()(k.width);
}

// The key takes the rounded size, so 13.6 and 14 share an entry. Lines hold byte offsets rather
// than pointers, so a kept result fits any later string with the same text.
std::vector<TextLine> Font::wrap(std::string_view s, float px, float wrapWidth) const {
  WrapKey key{std::string(s), pixelSize(px), wrapWidth};
  if (auto it = wrapped_.find(key); it != wrapped_.end()) return it->second;
  if (wrapped_.size() >= kWrapCacheSize) wrapped_.clear();
  std::vector<TextLine> lines = wrapUncached(s, px, wrapWidth);
  wrapped_.emplace(std::move(key), lines);
  return lines;
}

// Fills lines greedily. With characters 10 wide and a limit of 40, "aa bb" overflows at the second
// b (40 + 10): the line is bytes 0 to 2, width 20, and the next starts at byte 3. Spaces do not
// trigger a break themselves, so they may hang past the limit.
std::vector<TextLine> Font::wrapUncached(std::string_view s, float px, float wrapWidth) const {
  std::vector<TextLine> lines;
  size_t lineBegin = 0, pos = 0;
  float width = 0.0f;      // pen position on the current line
  size_t breakAt = std::string_view::npos;  // byte offset of the last space on this line
  char32_t prev = 0;
  // Works on bytes, which is enough because no byte of a multi-byte UTF-8 character is below 0x80.
  auto trimmedEnd = [&](size_t end) {
    while (end > lineBegin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    return end;
  };
  auto lineWidth = [&](size_t begin, size_t end) {
    float w = 0.0f;
    char32_t p = 0;
    for (size_t i = begin; i < end;) {
      char32_t c = decodeUtf8(s, i);
      w += advance(p, c, px);
      p = c;
    }
    return w;
  };
  while (pos < s.size()) {
    size_t charBegin = pos;
    char32_t cp = decodeUtf8(s, pos);
    if (cp == U'\n') {
      size_t end = trimmedEnd(charBegin);
      lines.push_back({lineBegin, end, lineWidth(lineBegin, end)});
      lineBegin = pos;
      width = 0.0f;
      breakAt = std::string_view::npos;
      prev = 0;
      continue;
    }
    if (cp == U'\r') continue;
    float adv = advance(prev, cp, px);
    if (isSpace(cp)) {
      breakAt = charBegin;
    } else if (wrapWidth > 0.0f && width + adv > wrapWidth && charBegin > lineBegin) {
      if (breakAt != std::string_view::npos && breakAt > lineBegin) {
        // Break at the last space; the word in progress moves down.
        size_t end = trimmedEnd(breakAt);
        lines.push_back({lineBegin, end, lineWidth(lineBegin, end)});
        size_t next = breakAt;
        while (next < s.size() && (s[next] == ' ' || s[next] == '\t')) ++next;
        lineBegin = next;
      } else {
        // A single word wider than the line: cut it before this character.
        lines.push_back({lineBegin, charBegin, lineWidth(lineBegin, charBegin)});
        lineBegin = charBegin;
      }
      breakAt = std::string_view::npos;
      // Measured afresh up to pos, so it covers the moved characters and the current one, without
      // kerning against the previous line.
      width = lineWidth(lineBegin, pos);
      prev = cp;
      continue;
    }
    width += adv;
    prev = cp;
  }
  size_t end = trimmedEnd(s.size());
  end = std::max(end, lineBegin);
  // Runs for every text, so an empty string gives one empty line and a trailing newline adds one.
  lines.push_back({lineBegin, end, lineWidth(lineBegin, end)});
  return lines;
}

float Font::measureWidth(std::string_view s, float px) const {
  float widest = 0.0f;
  for (const TextLine& l : wrap(s, px, 0.0f)) widest = std::max(widest, l.width);
  return widest;
}

glm::vec2 Font::measure(std::string_view s, float px, float wrapWidth) const {
  auto lines = wrap(s, px, wrapWidth);
  float widest = 0.0f;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  return {widest, float(lines.size()) * lineHeight(px)};
}

// Packs boxes left to right on shelves as tall as their tallest box. On an empty page a 20 by 30
// glyph lands at (1, 1) and the next one on that shelf at x = 23; the padding keeps linear
// filtering from picking up neighbours. False means the box exceeds a whole page, and x and y are
// left alone.
bool Font::place(int w, int h, int& x, int& y) {
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  if (pages_.empty()) pages_.push_back(std::make_shared<Image>(kPageSize, kPageSize, 1));
  if (shelfX_ + w + 2 * kPad > kPageSize) {  // next shelf
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  // Tested after the shelf change, since a new shelf may itself start too low. Earlier pages are
  // not filled further.
  if (shelfY_ + h + 2 * kPad > kPageSize) {  // page full: open a new one
    pages_.push_back(std::make_shared<Image>(kPageSize, kPageSize, 1));
    shelfX_ = shelfY_ = shelfH_ = 0;
  }
  x = shelfX_ + kPad;
  y = shelfY_ + kPad;
  shelfX_ += w + 2 * kPad;
  shelfH_ = std::max(shelfH_, h + 2 * kPad);
  return true;
}

const Glyph& Font::glyph(char32_t cp, float px) {
  int size = pixelSize(px);
  // Sizes end at 256, so they fit in the low 16 bits without touching the character.
  uint64_t key = (uint64_t(cp) << 16) | uint64_t(size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  Glyph g;
  const stbtt_fontinfo* info = &impl_->info;
  g.index = stbtt_FindGlyphIndex(info, int(cp));
  float scale = impl_->scale(float(size));
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(info, g.index, &adv, &lsb);
  g.advance = float(adv) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info, g.index, scale, scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  int px0 = 0, py0 = 0;
  // Blanks and glyphs too large for a page keep page -1 but are still stored, so they are not
  // tried again.
  if (w > 0 && h > 0 && place(w, h, px0, py0)) {
    Image& page = *pages_.back();
    stbtt_MakeGlyphBitmap(info, page.editAt(px0, py0), w, h, page.width(), scale, scale, g.index);
    g.page = int(pages_.size()) - 1;
    g.offset = {float(x0), float(y0)};
    g.size = {float(w), float(h)};
    g.uv0 = {float(px0) / kPageSize, float(py0) / kPageSize};
    g.uv1 = {float(px0 + w) / kPageSize, float(py0 + h) / kPageSize};
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace pd
