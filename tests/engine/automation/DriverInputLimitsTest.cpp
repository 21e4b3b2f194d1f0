/*
 * Sends the driver deeply nested JSON, an overlong name, control characters and non-finite
 * numbers, and checks that each answer is a short error. Ordinary commands afterwards show that
 * the probe kept its values and the driver still works.
 */
#include "DriverFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace pd::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const char* kGuard = R"({"name": "Yard", "objects": [
  {"name": "Guard", "components": [{"type": "Probe", "fields": {"count": 7, "speed": 0.5}}]}]})";

// Hostile or careless lines: each is refused with one short, printable line, and the session goes on.
TEST_F(DriverTest, HostileInputIsRefusedWithAShortPrintableAnswer) {
  load(kGuard);
  const std::string deep50k(50000, '[');
  const std::string deep40k(40000, '[');
  const std::string longName(5000, 'x');
  struct Case {
    std::string line;
    std::string contains;
  } cases[] = {
      {"set - Probe shared " + deep50k + std::string(50000, ']'), "nesting deeper"},
      {"set Guard Probe spawns " + deep50k + std::string(50000, ']'), "nesting deeper"},
      {"expect field Guard Probe count = " + deep40k + std::string(40000, ']'), "expected [[[["},
      {longName, "unknown command \"xxxx"},
      {"\"fly\\u0001\\nnow\"", "unknown command \"fly\\x01\\x0anow\""},
      {"call Guard Half NaN", "finite"},
      {"call Guard Half inf", "finite"},
      {"call Guard Half -Infinity", "finite"},
      {"call Guard Add nan", "finite"},
  };
  for (const Case& c : cases) {
    // Some lines are over 100,000 characters long, so the trace shows just the first 60.
    SCOPED_TRACE(c.line.substr(0, 60));
    const std::string answer = run(c.line);
    EXPECT_THAT(answer, StartsWith("error: "));
    EXPECT_THAT(answer, HasSubstr(c.contains));
    EXPECT_LT(answer.size(), 600u);
    // Reading the bytes as unsigned keeps those from 0x80 up from turning negative and failing the
    // check where char is signed.
    for (unsigned char ch : answer) EXPECT_GE(ch, 0x20) << "a control byte in the answer";
  }
  // Still the 0 set by the fixture, so the refused set wrote nothing.
  EXPECT_EQ(Probe::shared, 0);
  EXPECT_EQ(run("field Guard Probe speed"), "ok 0.5");
  EXPECT_EQ(run("call Guard Half 3"), "ok 1.5");
  EXPECT_EQ(run("expect field Guard Probe count = 7"), "ok");
}

}  // namespace
}  // namespace pd::test
