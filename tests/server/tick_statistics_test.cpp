// The tick times the server keeps: the median and the worst, over all ticks or from one on.
#include "server/tick_statistics.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace server_test
