// The writes of test_files.h and ScratchFolder::Write: a file that cannot
// be written fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scratch_folder.h"
#include "test_files.h"

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) ADD_FAILURE() << "cannot write " << path;
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileText(path, std::string(bytes.begin(), bytes.end()));
}

void ScratchFolder::Write(const std::string& name, const std::string& text) const {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path(), ignored);
  WriteFileText(PathOf(name), text);
}
