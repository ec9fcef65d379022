#pragma once
// When the status-bar progress meter redraws. The meter is fed once per
// object; it redraws only at every twentieth of the range, or when 250 ms
// have passed since the last redraw. Ranges above 65535 are scaled down by
// halving (the count of halvings is `shift`), and positions with them.
//
// Total 10: step 1, every position redraws. Total 1000: step 50, first
// redraw due at 25, then every 50. Total 200000: shift 2 (50000), step 2500,
// first redraw due at 1250.
#include <chrono>
#include <cstdint>

class ProgressThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressThrottle(Clock::time_point now) : lastUpdate_(now) {}

  // Sets the range; answers the scaled total.
  uint32_t SetRange(uint32_t total) {
    shift_ = 0;
    while (total > 0xFFFF) {
      total >>= 1;
      ++shift_;
    }
    if (total > 20) {
      step_ = total / 20;
      nextThreshold_ = (step_ + 1) / 2;
    } else {
      step_ = nextThreshold_ = 1;
    }
    return total;
  }

  // Whether `position` is to be redrawn at `now`; when it is, the scaled
  // position is in `scaled` and the next redraw is due a step further.
  bool Redraw(uint32_t position, Clock::time_point now, uint32_t& scaled) {
    scaled = position >> shift_;
    if (scaled < nextThreshold_ && now - lastUpdate_ < std::chrono::milliseconds(250))
      return false;
    nextThreshold_ = scaled + step_;
    lastUpdate_ = now;
    return true;
  }

  uint32_t Step() const { return step_; }
  uint32_t Shift() const { return shift_; }
  uint32_t NextThreshold() const { return nextThreshold_; }

 private:
  uint32_t nextThreshold_ = 0;
  uint32_t step_ = 0;
  uint32_t shift_ = 0;
  Clock::time_point lastUpdate_;
};
