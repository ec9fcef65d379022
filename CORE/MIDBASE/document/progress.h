#pragma once
// The progress callback of the long operations on a map (reading, writing,
// compare and update, export): answer = callback(context, state, done,
// total). State 1 while working; one final call with state 0 (finished) or
// 4 (stopped), whose answer is not used. An answer of 3 to a state-1 call
// stops the work. A null callback is allowed.
#include <cstdint>

using ProgressCallback = int (*)(void* context, int state, uint32_t done, uint32_t total);

enum ProgressState : int {
  kProgressFinished = 0,
  kProgressWorking = 1,
  kProgressStopped = 4,
};

// The answer that stops the work.
constexpr int kProgressStop = 3;
