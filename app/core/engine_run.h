#pragma once
// Starting and stopping the engine, in the one place the program does it:
// one Engine (services/engine.h) for the run. Stop does nothing when Start
// did not run.
#include <optional>

#include "services/engine.h"

class CEngineRun {
 public:
  CEngineRun() = default;
  ~CEngineRun();
  CEngineRun(const CEngineRun&) = delete;
  CEngineRun& operator=(const CEngineRun&) = delete;

  void Start();
  void Stop();
  bool IsStarted() const { return engine_.has_value(); }

 private:
  std::optional<Engine> engine_;
};
