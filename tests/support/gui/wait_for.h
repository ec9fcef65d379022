#pragma once
// Waiting on a condition with a deadline: the condition is polled every
// 20 ms until it holds or `limit` has passed. Limits are generous; no test
// fails on a duration, only on a condition that never came.
#include <chrono>
#include <thread>

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
