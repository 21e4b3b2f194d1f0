/*
 * Checks the path from bytes to glyphs: decoding UTF-8, wrapping and measuring lines, and
 * rasterising glyphs into atlas pages. The fixture tests share one font loaded for the whole
 * suite, so glyphs cached by one test are still there for the next.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pd {
namespace {

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = Font::loadDefault(); }
  // A fatal failure in SetUp skips the test body, so the bodies can use font_ without checking it.
  void SetUp() override { ASSERT_TRUE(font_) << "DejaVu Sans not found"; }
  static std::shared_ptr<Font> font_;
};
std::shared_ptr<Font> FontTest::font_;

// Malformed input yields U+FFFD in place of the bad bytes. The overlong pair C0 AF gives one
// replacement, while in E2 28 A1 the 28 is no continuation byte, so it survives as '(' between two
// replacements.
TEST(FontUtf8, DecodesAndReplacesMalformedInput) {
  struct Case {
    std::string bytes;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"Ab", {U'A', U'b'}},
      {"\xC3\xA9", {U'\u00E9'}},                 // two bytes
      {"\xE2\x82\xAC", {U'\u20AC'}},             // three bytes
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},     // four bytes
      {"\xC3", {0xFFFD}},                        // truncated at the end
      {"\xE2\x28\xA1", {0xFFFD, U'(', 0xFFFD}},  // bad continuation, then resync
      {"\xC0\xAF", {0xFFFD}},                    // overlong slash
      {"\xED\xA0\x80", {0xFFFD}},                // a surrogate half
      {"\xFF", {0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // decodeUtf8 advances pos itself, so it must consume at least one byte even on bad input or
    // this loop would not end.
    for (size_t pos = 0; pos < c.bytes.size();) got.push_back(Font::decodeUtf8(c.bytes, pos));
    EXPECT_EQ(got, c.expected) << "input of " << c.bytes.size() << " bytes";
  }
}

TEST(FontLoad, RefusesFilesThatAreNotFonts) {
  EXPECT_FALSE(Font::load("/nonexistent/font.ttf"));
  EXPECT_FALSE(Font::fromBytes({1, 2, 3}));
  EXPECT_FALSE(Font::fromBytes(std::vector<uint8_t>(64, 0)));
}

TEST_F(FontTest, WrapsAtSpacesWithinTheWidth) {
  const std::string text = "Kill all the terrorists before they reach the helicopter";
  const float width = 120.0f;
  auto lines = font_->wrap(text, 16, width);
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (const TextLine& l : lines) {
    EXPECT_LE(l.width, width);
    // begin and end are byte offsets into the source text, with end exclusive.
    std::string part = text.substr(l.begin, l.end - l.begin);
    EXPECT_FALSE(part.empty());
    EXPECT_NE(part.front(), ' ');
    EXPECT_NE(part.back(), ' ');
    joined += (joined.empty() ? "" : " ") + part;
  }
  EXPECT_EQ(joined, text);  // no word is lost or split
}

TEST_F(FontTest, CutsAWordTooLongForItsLineAndKeepsNewlines) {
  auto lines = font_->wrap("Supercalifragilistic\nok", 20, 60.0f);
  ASSERT_GE(lines.size(), 3u);
  for (const TextLine& l : lines) EXPECT_LE(l.width, 60.0f);
  EXPECT_EQ(lines.back().end - lines.back().begin, 2u);

  // A width of 0 turns wrapping off, leaving newlines as the only breaks.
  auto unwrapped = font_->wrap("one two\n\nthree  ", 16, 0.0f);
  ASSERT_EQ(unwrapped.size(), 3u);
  EXPECT_EQ(unwrapped[1].begin, unwrapped[1].end);         // the blank line stays
  EXPECT_EQ(unwrapped[2].end - unwrapped[2].begin, 5u);    // trailing spaces are not part of the line
}

TEST_F(FontTest, MeasureAgreesWithWrapAndGrowsWithSize) {
  glm::vec2 small = font_->measure("Level Complete", 16, 0);
  glm::vec2 big = font_->measure("Level Complete", 32, 0);
  EXPECT_GT(small.x, 50.0f);
  EXPECT_NEAR(big.x / small.x, 2.0f, 0.15f);
  EXPECT_FLOAT_EQ(small.y, font_->lineHeight(16));
  // No letter fits in a width of 1, so each of the seven takes its own line and the spaces between
  // them add none.
  EXPECT_FLOAT_EQ(font_->measure("a b c d e f g", 16, 1.0f).y, 7 * font_->lineHeight(16));
  EXPECT_FLOAT_EQ(font_->measureWidth("", 16), 0.0f);
}

TEST_F(FontTest, RasterisesGlyphsOnceIntoTheAtlas) {
  const Glyph& a = font_->glyph(U'A', 24);
  ASSERT_GE(a.page, 0);
  EXPECT_GT(a.size.x, 5.0f);
  EXPECT_LT(a.offset.y, 0.0f);  // drawn above the baseline
  const Image& page = *font_->pages()[size_t(a.page)];
  // The uv corner scaled by the page size gives the glyph's top-left texel.
  int x0 = int(a.uv0.x * float(page.width())), y0 = int(a.uv0.y * float(page.height()));
  int inked = 0;
  for (int y = 0; y < int(a.size.y); ++y)
    for (int x = 0; x < int(a.size.x); ++x) inked += page.pixels()[size_t(y0 + y) * size_t(page.width()) + size_t(x0 + x)] > 128;
  EXPECT_GT(inked, 20);

  uint32_t version = page.version();
  // The same address means the cached entry was returned, and the unchanged page version below
  // shows that nothing was drawn again.
  EXPECT_EQ(&font_->glyph(U'A', 24), &a);
  EXPECT_EQ(&font_->glyph(U'A', 24.2f), &a);  // sizes round to whole pixels
  EXPECT_EQ(page.version(), version);
  EXPECT_EQ(font_->glyph(U' ', 24).page, -1);  // blanks take no atlas space
}

TEST_F(FontTest, OpensANewPageWhenTheAtlasFills) {
  auto font = Font::loadDefault();
  // Each size adds 26 new glyphs until a second page opens; the limit of 256 keeps the loop finite
  // if none ever does.
  for (int size = 100; size <= 256 && font->pages().size() < 2; size += 4)
    for (char32_t c = U'A'; c <= U'Z'; ++c) font->glyph(c, float(size));
  ASSERT_GE(font->pages().size(), 2u);
  // The loop steps by 4 from 100 and never uses 255, so this glyph is new and has to land on the
  // newest page.
  const Glyph& late = font->glyph(U'Q', 255);
  EXPECT_EQ(late.page, int(font->pages().size()) - 1);
}

}  // namespace
}  // namespace pd
