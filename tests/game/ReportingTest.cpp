// The ad call report: counts, the load-before-show check and its number format, and what the mediation
// controller records into it.
#include "AdsFixture.h"

#include "game/monetization/AdsController.h"
#include "game/monetization/Reporting.h"

namespace pd::test {
namespace {

using ::testing::ElementsAreArray;

// The head and end strings carry their own line breaks and are compared whole, so every character
// counts.
const std::string kHead = "****************** REPORT ****************************\n\n";
const std::string kEnd = "****************** REPORT END ****************************\n\n";
const std::string kError = "Error !!!!!!! No Load Called or Load time is too short please fix";

// A call is a kind and a time in seconds. "I", "L" and "S" feed the three counts, and other kinds
// leave them alone.
struct ReportCase {
  const char* name;
  std::vector<std::pair<const char*, float>> calls;
  std::vector<std::string> checks;  // the lines between the counts and the end
  int inis, loads, shows;
};

class ReportingTest : public ::testing::TestWithParam<ReportCase> {};

// A fresh report takes the calls in order, then must return the head, three counts, one check line
// per show and the end.
TEST_P(ReportingTest, PrintsCountsAndOneLinePerShow) {
  const ReportCase& c = GetParam();
  Reporting report;
  for (auto& [kind, time] : c.calls) report.AddItem(kind, time);
  std::vector<std::string> expected = {kHead, "Ini SDK Called = " + std::to_string(c.inis),
                                       "Load Ads  Called = " + std::to_string(c.loads),
                                       "Show Ads  Called = " + std::to_string(c.shows)};
  expected.insert(expected.end(), c.checks.begin(), c.checks.end());
  expected.push_back(kEnd);
  EXPECT_THAT(report.lines(), ElementsAreArray(expected));
  EXPECT_EQ(report.lines(), report.lines()) << "printing clears nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ReportingTest,
    ::testing::Values(
        ReportCase{"Empty", {}, {}, 0, 0, 0},
        ReportCase{"ShowAlone", {{"S", 1.0f}}, {kError}, 0, 0, 1},
        ReportCase{"TwoLoadsThenAShow", {{"L", 1.0f}, {"L", 3.0f}, {"S", 4.5f}},
                   {"Load called before 1.5sec and 2  ads loaded"}, 0, 2, 1},
        ReportCase{"TheSecondShowFindsTheCountReset", {{"L", 2.0f}, {"S", 3.0f}, {"S", 5.0f}},
                   {"Load called before 1sec and 1  ads loaded", kError}, 0, 1, 2},
        ReportCase{"ALoadAtClockZeroCountsButDoesNotPass",
                   {{"L", 0.0f}, {"S", 1.0f}, {"L", 0.0f}, {"L", 2.0f}, {"S", 4.5f}},
                   {kError, "Load called before 2.5sec and 3  ads loaded"}, 0, 3, 2},
        ReportCase{"OtherKindsAreStoredButIgnored", {{"I", 0.5f}, {"X", 1.0f}, {"L", 1.25f}, {"S", 1.5f}},
                   {"Load called before 0.25sec and 1  ads loaded"}, 1, 1, 1},
        ReportCase{"SinglePrecisionDifferences", {{"L", 0.1f}, {"S", 0.3f}},
                   {"Load called before 0.20000002sec and 1  ads loaded"}, 0, 1, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdsTest, TheControllerRecordsEveryInitialiseLoadAndShowAndPrintsOnRequest) {
  SceneObject& o = addController();
  o.sendMessage("LoadAd");
  o.sendMessage("LoadAd_Rewards");
  real(3);
  o.sendMessage("ShowAd");
  // Drops the lines logged so far, so that the six read below are the report alone: head, three
  // counts, one check and end.
  logged("");
  o.sendMessage("printReport");
  auto lines = logged("");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_THAT(lines[1], ::testing::EndsWith("Ini SDK Called = 9"));
  EXPECT_THAT(lines[2], ::testing::EndsWith("Load Ads  Called = 9"));
  EXPECT_THAT(lines[3], ::testing::EndsWith("Show Ads  Called = 1"));
  // Only the leading 3 of the elapsed time is fixed, as the digits after it may vary. The 9 ads
  // equal the 9 loads counted above, because no earlier show has reset them.
  EXPECT_THAT(lines[4], ::testing::HasSubstr("Load called before 3"));
  EXPECT_THAT(lines[4], ::testing::EndsWith("sec and 9  ads loaded"));
}

}  // namespace
}  // namespace pd::test
