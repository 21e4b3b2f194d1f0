/*
 * Checks that JSON is refused when it is too long, too deep, malformed or holds a NUL byte, both
 * from memory and from a file. The table test feeds texts to the parser just inside and just
 * outside small limits. The JsonFile fixture writes real files into a scratch folder and tells a
 * missing file from one that cannot be read.
 */
#include "engine/core/Json.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace pd {
namespace {

// Depth counts the arrays open at the innermost point: nested(3) is "[[[]]]".
std::string nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST(Json, LimitsHoldExactlyAtTheirBounds) {
  // The order is bytes, then nesting depth.
  const JsonLimits limits{64, 4};
  // The NUL cases pass an explicit length, because building a string from a bare literal would
  // stop at the NUL.
  struct Case {
    std::string text;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {nested(4), nullptr},
      {nested(5), "nesting deeper than 4 levels"},
      {nested(30), "nesting deeper than 4 levels"},
      {"[" + std::string(60, ' ') + "1]", nullptr},  // 63 bytes
      {"[" + std::string(62, ' ') + "1]", "document of 65 bytes is over the limit of 64"},
      {"[1, 2", "parse error"},
      {"", "parse error"},
      // A NUL ends the text for the parser, which would take "[1]" and never see the rest.
      {std::string("[1]\0[2]", 7), "a NUL byte at offset 3"},
      {std::string("\0", 1), "a NUL byte at offset 0"},
  };
  for (const Case& c : cases) {
    const Result<nlohmann::json> r = parseJsonLimited(c.text, limits);
    EXPECT_EQ(r.ok(), c.refusal == nullptr) << c.text.substr(0, 20);
    if (c.refusal) {
      EXPECT_NE(r.error().find(c.refusal), std::string::npos) << r.error();
    }
  }
}

class JsonFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratchPath("json");
    // Leftovers of an earlier run must go first, or a file expected to be absent could exist.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is used.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  std::filesystem::path dir_;
};

TEST_F(JsonFile, AFileIsReadOnlyWhenWholeAndWithinItsLimits) {
  const Result<nlohmann::json> good = loadJsonFile(write("good.json", R"({"a": [1, 2]})"));
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ((*good)["a"][1], 2);

  const Result<nlohmann::json> absent = loadJsonFile(dir_ / "absent.json");
  EXPECT_TRUE(absent.missing());
  EXPECT_EQ(absent.error(), "no such file");

  // A folder where the file should be exists but cannot be read: a failure, not a missing file.
  std::filesystem::create_directories(dir_ / "folder.json");
  const Result<nlohmann::json> folder = loadJsonFile(dir_ / "folder.json");
  EXPECT_FALSE(folder.ok());
  EXPECT_FALSE(folder.missing());

  const Result<nlohmann::json> big = loadJsonFile(write("big.json", "[" + std::string(100, ' ') + "]"), {64, 4});
  // Two brackets and 100 spaces make 102 bytes.
  EXPECT_EQ(big.error(), "the file is 102 bytes, over the limit of 64");

  const Result<nlohmann::json> nul = loadJsonFile(write("nul.json", std::string("{}\0{\"a\": 1}", 11)));
  EXPECT_FALSE(nul.ok());
  EXPECT_NE(nul.error().find("NUL byte at offset 2"), std::string::npos) << nul.error();
}

}  // namespace
}  // namespace pd
