#include "services/engine.h"

#include "display/helper_copies.h"
#include "document/save_filter.h"
#include "fetch/http_transport.h"
#include "platform/folders.h"
#include "services/engine_state.h"
#include "types/content_types.h"

EngineState::EngineState() = default;
EngineState::~EngineState() = default;

EngineState& TheEngine() {
  static EngineState* state = new EngineState;
  return *state;
}

Engine::Engine(const EngineTuning& tuning) {
  if (!TheEngine().running) Start(tuning);
}

Engine::~Engine() {
  if (runs_) Stop();
}

void Engine::Restart(const EngineTuning& tuning) {
  if (!runs_) return;
  Stop();
  Start(tuning);
}

const EngineTuning& Engine::Tuning() {
  static const EngineTuning kDefaults;
  const EngineState& state = TheEngine();
  return state.running ? state.tuning : kDefaults;
}

void Engine::Start(const EngineTuning& tuning) {
  EngineState& state = TheEngine();
  state.tuning = tuning;
  state.running = true;
  runs_ = true;
  FetchStartup();
  LinkContentTypes();
  SaveFilterStartup();
}

void Engine::Stop() {
  SaveFilterShutdown();
  FetchShutdown();
  ReleaseHelperCopies();
  EngineState& state = TheEngine();
  {
    std::lock_guard<std::mutex> lock(state.tempCopiesMutex);
    state.tempCopies.clear();
  }
  RemovePrivateTempFolder();
  state.tuning = EngineTuning();
  state.running = false;
  runs_ = false;
}
