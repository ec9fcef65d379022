#pragma once
// A progress callback for tests: records every call and answers by a rule
// (by default kProgressGoOn); an observer may look at the work while it
// runs.
#include <cstdint>
#include <functional>
#include <vector>

#include "document/progress.h"

// An answer that is neither kProgressGoOn nor kProgressStop: the export
// ends on it, the other operations go on.
constexpr int kOtherAnswer = 1;

struct ProgressCall {
  int state;
  uint32_t done;
  uint32_t total;
};

class ProgressRecorder {
 public:
  // The answer to a working call; the final call's answer is not used.
  std::function<int(const ProgressCall& call)> answer = [](const ProgressCall&) {
    return kProgressGoOn;
  };
  // Called with every call, before it is answered.
  std::function<void(const ProgressCall& call)> observe;

  static int Callback(void* context, int state, uint32_t done, uint32_t total) {
    auto& self = *static_cast<ProgressRecorder*>(context);
    const ProgressCall call{state, done, total};
    self.calls.push_back(call);
    if (self.observe) self.observe(call);
    return self.answer(call);
  }

  std::vector<int> States() const {
    std::vector<int> states;
    for (const ProgressCall& call : calls) states.push_back(call.state);
    return states;
  }

  std::vector<ProgressCall> calls;
};
