#include "display/helper_copies.h"

#include <unistd.h>

#include "services/engine_state.h"

namespace {

// Copies kept without an Engine go at process exit.
struct ReleasedAtExit {
  ReleasedAtExit() = default;
  ReleasedAtExit(const ReleasedAtExit&) = delete;
  ReleasedAtExit& operator=(const ReleasedAtExit&) = delete;
  ~ReleasedAtExit() { ReleaseHelperCopies(); }
};

}  // namespace

void KeepHelperCopy(const std::string& path) {
  static ReleasedAtExit atExit;
  if (!path.empty()) TheEngine().helperCopies.insert(path);
}

void ReleaseHelperCopies() {
  std::set<std::string>& paths = TheEngine().helperCopies;
  for (const std::string& path : paths) ::unlink(path.c_str());
  paths.clear();
}
