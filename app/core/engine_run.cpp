/*
 * Keeps the engine in an optional, whose being filled is the started state.
 */
#include "core/engine_run.h"

CEngineRun::~CEngineRun() { Stop(); }

void CEngineRun::Start(const EngineTuning& tuning) {
  // A second Start keeps the running engine and ignores `tuning`.
  if (!engine_) engine_.emplace(tuning);
}

void CEngineRun::Restart(const EngineTuning& tuning) {
  if (engine_) {
    engine_->Restart(tuning);
  } else {
    engine_.emplace(tuning);
  }
}

void CEngineRun::Stop() { engine_.reset(); }
