/*
 * Compares two paths by file identity, and falls back to their normalised text when neither can be
 * examined.
 */
#include "platform/same_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

std::string NormalisedPath(const std::string& path) {
  if (path.empty()) return std::string();
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) absolute = fs::path(path);
  // Accepts a path whose tail does not exist. The call sets error anew, so the return below judges
  // this step alone.
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  return (error ? absolute.lexically_normal() : resolved).string();
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first {}, second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  // Inode numbers repeat across devices, so both must match; hard links to one file count as the
  // same.
  if (firstExists && secondExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (firstExists != secondExists) return false;
  return NormalisedPath(a) == NormalisedPath(b);
}
