/*
 * Each function returns a default EngineTuning with one field changed, so a test names just the
 * setting it is about; to combine two, set the second field on the returned value.
 */
#pragma once
// Engine tunings that tests start an engine with (Engine::Restart).
#include <cstdint>

#include "services/engine.h"

inline EngineTuning GiveUpAfterSlices(int slices) {
  EngineTuning tuning;
  tuning.fetchGiveUpSlices = slices;
  return tuning;
}

inline EngineTuning BodyCapOf(uint64_t bytes) {
  EngineTuning tuning;
  tuning.bodyCap = bytes;
  return tuning;
}

inline EngineTuning WithMoveFault(MoveFault fault) {
  EngineTuning tuning;
  tuning.moveFault = fault;
  return tuning;
}

inline EngineTuning WriteLimitOf(int64_t bytes) {
  EngineTuning tuning;
  tuning.recordFileWriteLimit = bytes;
  return tuning;
}
