/*
 * Keeps the paths in one set for the whole process and unlinks the files on request or when that
 * set is destroyed at exit; a path kept twice is held once.
 */
#include "display/helper_copies.h"

#include <unistd.h>

#include <set>

namespace {

class HelperCopies {
 public:
  HelperCopies() = default;
  HelperCopies(const HelperCopies&) = delete;
  HelperCopies& operator=(const HelperCopies&) = delete;
  ~HelperCopies() { Release(); }

  void Keep(const std::string& path) {
    if (!path.empty()) paths_.insert(path);
  }
  void Release() {
    for (const std::string& path : paths_) ::unlink(path.c_str());
    // Emptied so that the release at exit does not try these paths again.
    paths_.clear();
  }

 private:
  std::set<std::string> paths_;
};

HelperCopies& Copies() {
  static HelperCopies copies;
  return copies;
}

}  // namespace

void KeepHelperCopy(const std::string& path) { Copies().Keep(path); }

void ReleaseHelperCopies() { Copies().Release(); }
