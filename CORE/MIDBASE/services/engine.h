#pragma once
// One start and one stop of the engine. The desktop program makes one
// Engine when it starts and lets it go when it ends; a test makes one for
// its run and resets it with Restart.
//
// Starting seeds the temp-file counter, holds the web library and makes the
// worker pool, links the content-type table and puts the default save filter
// record in force. Stopping frees the save filter record, waits a few
// seconds at most for given-up requests to leave the web library, lets the
// library and the pool go, forgets the proxy name and the cache folder that
// the run settled, deletes the copies made for helper programs and the temp
// copies of fetched documents, and removes this process's private temp
// folder. Whatever a run settled is settled afresh by the next one.
//
// Without an Engine the engine still works as far as it can: documents read
// and write with a default save filter record, and a fetch answers
// kFetchWorkerEnded. At most one Engine runs at a time; one made while
// another runs does nothing (Runs() is false).
#include <chrono>
#include <cstdint>

#include "fetch/http_fetch.h"
#include "fetch/worker_pool.h"

// Faults that every move of a fetched document meets (local copies).
enum class MoveFault : uint8_t {
  kNone,
  kAcrossFileSystems,  // the rename reports another file system; the copy runs
  kCopyFails,          // as above, and writing the copy fails
};

// What a test tunes in the engine; the program runs with the defaults.
struct EngineTuning {
  // Every record file fails to be written once this many bytes of it have
  // been written, as on a full disk; -1 writes normally.
  int64_t recordFileWriteLimit = -1;
  // The fetch waits in slices of this length and gives a job up after this
  // many of them.
  std::chrono::milliseconds fetchSlice = kFetchSlice;
  int fetchGiveUpSlices = CWorkerPool::kWatchdogTicks;
  // A body longer than this ends its transfer as a failure.
  uint64_t bodyCap = kBodyCap;
  MoveFault moveFault = MoveFault::kNone;
  // How long caller and fetch thread look at the hand-over before parking.
  std::chrono::microseconds handOverSpin = CWorkerPool::kHandOverSpin;
};

class Engine {
 public:
  explicit Engine(const EngineTuning& tuning = EngineTuning());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Stops the engine and starts it again with `tuning`: nothing of the last
  // run is kept (files in the private temp folder included).
  void Restart(const EngineTuning& tuning = EngineTuning());

  // Whether this object runs the engine.
  bool Runs() const { return runs_; }

  // The tuning in force: that of the running engine, else the defaults.
  static const EngineTuning& Tuning();

 private:
  void Start(const EngineTuning& tuning);
  void Stop();

  bool runs_ = false;
};
