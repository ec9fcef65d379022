#include "model/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <new>

void FatalError(const char* message) {
  std::fprintf(stderr, "%s\n", message ? message : "");
  std::fflush(stderr);
  std::_Exit(255);
}

namespace {

// Every allocation of the engine that fails ends the program with the same
// line instead of unwinding through code that does not expect it.
[[noreturn]] void OutOfMemory() { FatalError(kOutOfMemoryMessage); }

struct OutOfMemoryHandler {
  OutOfMemoryHandler() { std::set_new_handler(OutOfMemory); }
} const installOutOfMemoryHandler;

}  // namespace
