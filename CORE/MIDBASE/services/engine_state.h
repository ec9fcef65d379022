#pragma once
// The state of the engine's run, in one place: what Engine (services/
// engine.h) starts and stops. Made on first use and never destroyed, so that
// a request given up by its caller may still finish at process exit; the
// fields that a worker thread reaches have their own locks.
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "services/engine.h"

class HttpLibraryUse;
struct SaveFilterRecord;

struct EngineState {
  EngineState();
  ~EngineState();

  EngineTuning tuning;
  bool running = false;

  // The save filter record in force (made on demand while none is).
  std::unique_ptr<SaveFilterRecord> saveFilter;

  // The fetch layer: the web library held, the worker pool, the busy
  // state's pump.
  std::unique_ptr<HttpLibraryUse> library;
  std::unique_ptr<CWorkerPool> pool;
  PumpDescriptor* waitHook = nullptr;

  // This process's private temp folder, with its trailing "/"; empty until
  // it is made.
  std::mutex tempFolderMutex;
  std::string tempFolder;

  // Files deleted at the end of the run: copies made for helper programs,
  // and the temp copies of fetched documents (the only files the object
  // fetch ever deletes).
  std::set<std::string> helperCopies;
  std::mutex tempCopiesMutex;
  std::set<std::string> tempCopies;
};

EngineState& TheEngine();
