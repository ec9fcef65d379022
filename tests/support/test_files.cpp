#include "test_files.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

// The writes, which report a failure to the test, are in
// test_file_writes.cpp, so that a program that only reads (a benchmark)
// does not take GoogleTest in.

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
