#pragma once
// The progress callback of the long operations on a map (reading, writing,
// link verification, compare and update, export): answer = callback(context,
// state, done, total). State kProgressWorking while working; one final call
// with state kProgressFinished or kProgressStopped, whose answer is not
// used. An answer of kProgressStop to a working call stops the work. A null
// callback is allowed.
#include <cstdint>

using ProgressCallback = int (*)(void* context, int state, uint32_t done, uint32_t total);

enum ProgressState : int {
  kProgressFinished = 0,
  kProgressWorking = 1,
  kProgressStopped = 4,
};

// Answers to a working call.
enum ProgressAnswer : int {
  kProgressEndNow = 0,  // compare and update: finish as if no object were left
  kProgressGoOn = 2,    // the export goes on only while this is the answer
  kProgressStop = 3,    // stops the work
};

// The exploring robot's callback (ExploreCallback, model/site.h) answers
// this to go on; any other answer stops the exploration.
constexpr int kExploreGoOn = 1;
