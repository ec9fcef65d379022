/*
 * Reads Linux's /proc/self/exe link and cuts off the file name; a failed read gives an empty
 * string.
 */
#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.has_parent_path()) return std::string();
  return program.parent_path().string();
}
