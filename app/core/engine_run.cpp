#include "core/engine_run.h"

#include "document/save_filter.h"
#include "fetch/http_fetch.h"

CEngineRun::~CEngineRun() { Stop(); }

void CEngineRun::Start() {
  if (started_) return;
  FetchStartup();
  SaveFilterStartup();
  started_ = true;
}

void CEngineRun::Stop() {
  if (!started_) return;
  SaveFilterShutdown();
  FetchShutdown();
  started_ = false;
}
