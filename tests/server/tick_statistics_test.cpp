// The tick times the server keeps: the median and the worst, over all ticks or from one on.
#include "server/tick_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/log.h"
#include "server_harness.h"

namespace server_test {
namespace {

TEST(TickStatisticsTest, MedianAndWorstOverAllTicksAndFromOneOn) {
  server::TickStatistics ticks;
  EXPECT_EQ(ticks.Median(), 0);
  EXPECT_EQ(ticks.Worst(), 0);
  for (double seconds : {0.9, 0.1, 0.2, 0.3, 0.5, 0.4}) ticks.Add(seconds);
  EXPECT_EQ(ticks.Count(), 6u);
  EXPECT_DOUBLE_EQ(ticks.Median(), 0.4);
  EXPECT_DOUBLE_EQ(ticks.Worst(), 0.9);
  server::TickStatistics later = ticks.Since(2);  // 0.2 0.3 0.5 0.4
  EXPECT_EQ(later.Count(), 4u);
  EXPECT_DOUBLE_EQ(later.Median(), 0.4);
  EXPECT_DOUBLE_EQ(later.Worst(), 0.5);
  EXPECT_EQ(ticks.Since(6).Count(), 0u);
  EXPECT_EQ(ticks.Since(100).Count(), 0u);
}

std::vector<std::string> gWarnings;
void KeepWarning(server::LogLevel level, const char* line) {
  if (level == server::LogLevel::kWarning) gWarnings.emplace_back(line);
}

// After a long pause the loop runs a few ticks back to back, skips the rest and says it lags,
// instead of running every missed tick while its players wait; then it keeps its pace again.
TEST(TickLoopTest, APauseRunsAFewTicksAndSkipsTheRest) {
  ServerHarness harness;
  gWarnings.clear();
  server::SetLogSink(KeepWarning);
  harness.Advance(1.0);
  const size_t before = harness.Server().Ticks().Count();
  harness.now += 10.0;
  harness.Step(0);
  EXPECT_LE(harness.Server().Ticks().Count() - before, 3u);
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_NE(gWarnings[0].find("lagging"), std::string::npos);
  const size_t resumed = harness.Server().Ticks().Count();
  harness.Advance(1.0);
  EXPECT_NEAR(static_cast<double>(harness.Server().Ticks().Count() - resumed), 10.0, 1.0);
  server::SetLogSink(nullptr);
}

}  // namespace
}  // namespace server_test
