#include "core/engine_run.h"

CEngineRun::~CEngineRun() { Stop(); }

void CEngineRun::Start() {
  if (!engine_) engine_.emplace();
}

void CEngineRun::Stop() { engine_.reset(); }
