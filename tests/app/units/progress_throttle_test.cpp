// When the status-bar meter redraws: the range's scale and step, and the
// positions that redraw with a clock that stands still or runs.
#include <gtest/gtest.h>

#include <vector>

#include "frame/progress_throttle.h"

namespace {

using Clock = ProgressThrottle::Clock;
using std::chrono::milliseconds;

TEST(ProgressThrottle, RangesScaleAndStep) {
  struct Case {
    uint32_t total, scaled, shift, step, first;
  } cases[] = {
      {10, 10, 0, 1, 1},         {20, 20, 0, 1, 1},
      {21, 21, 0, 1, 1},         {1000, 1000, 0, 50, 25},
      {65535, 65535, 0, 3276, 1638}, {65536, 32768, 1, 1638, 819},
      {200000, 50000, 2, 2500, 1250}, {0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ProgressThrottle throttle(Clock::time_point{});
    EXPECT_EQ(throttle.SetRange(c.total), c.scaled) << c.total;
    EXPECT_EQ(throttle.Shift(), c.shift) << c.total;
    EXPECT_EQ(throttle.Step(), c.step) << c.total;
    EXPECT_EQ(throttle.NextThreshold(), c.first) << c.total;
  }
}

// Feeds every position 0..total with the clock moving `tick` per call;
// answers the positions that redrew.
std::vector<uint32_t> Redraws(uint32_t total, milliseconds tick) {
  Clock::time_point now{};
  ProgressThrottle throttle(now);
  throttle.SetRange(total);
  std::vector<uint32_t> redrawn;
  for (uint32_t position = 0; position <= total; ++position) {
    now += tick;
    uint32_t scaled = 0;
    if (throttle.Redraw(position, now, scaled)) redrawn.push_back(position);
  }
  return redrawn;
}

TEST(ProgressThrottle, RedrawsEveryStepOrAfterAQuarterSecond) {
  EXPECT_EQ(Redraws(10, milliseconds(0)).size(), 10u);  // step 1: 1 to 10
  const std::vector<uint32_t> thousand = Redraws(1000, milliseconds(0));
  ASSERT_EQ(thousand.size(), 20u);
  EXPECT_EQ(thousand[0], 25u);
  EXPECT_EQ(thousand[1], 75u);
  EXPECT_EQ(thousand.back(), 975u);
  const std::vector<uint32_t> big = Redraws(200000, milliseconds(0));
  ASSERT_EQ(big.size(), 20u);
  EXPECT_EQ(big[0], 5000u);  // scaled position 1250
  // A slow operation redraws at every call once 250 ms have passed.
  EXPECT_EQ(Redraws(1000, milliseconds(250)).size(), 1001u);
  const std::vector<uint32_t> slowish = Redraws(1000, milliseconds(100));
  EXPECT_EQ(slowish[0], 2u);  // 300 ms after the start
}

}  // namespace
