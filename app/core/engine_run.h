#pragma once
// Starting and stopping the engine, in the one place the program does it:
// one Engine (services/engine.h) for the run. Stop does nothing when Start
// did not run. The program runs it with the default tuning; a test restarts
// it tuned (EngineTuning).
#include <optional>

#include "services/engine.h"

class CEngineRun {
 public:
  CEngineRun() = default;
  ~CEngineRun();
  CEngineRun(const CEngineRun&) = delete;
  CEngineRun& operator=(const CEngineRun&) = delete;

  void Start(const EngineTuning& tuning = EngineTuning());
  void Stop();
  // Stops the engine and starts it again with `tuning` (started when it was
  // not): nothing of the last run is kept.
  void Restart(const EngineTuning& tuning = EngineTuning());
  bool IsStarted() const { return engine_.has_value(); }

 private:
  std::optional<Engine> engine_;
};
