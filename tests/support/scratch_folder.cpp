/*
 * Makes uniquely named folders under the build tree and deletes them with their owner.
 */
#include "scratch_folder.h"

#include <stdlib.h>

#include <atomic>
#include <filesystem>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& purpose) {
  const std::string base = std::string(ORVALE_BINARY_DIR) + "/test-scratch";
  std::error_code ignored;
  fs::create_directories(base, ignored);
  std::string pattern = base + "/" + purpose + "-XXXXXX";
  // mkdtemp fills in the X's in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string ScratchPath(const std::string& name) {
  static const ScratchFolder folder("run");
  static std::atomic<int> counter{0};
  // The counter keeps equal names apart: "0-a", then "1-a".
  return folder.Path() + "/" + std::to_string(counter++) + "-" + name;
}
