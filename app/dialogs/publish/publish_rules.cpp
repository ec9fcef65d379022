#include "dialogs/publish/publish_rules.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kExtension = ".vtl";
constexpr const char* kBlanks = " \t\r\n\f\v";

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::filesystem::path Normalised(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  return (error ? absolute : canonical).lexically_normal();
}

}  // namespace

std::optional<std::string> PublishPathFor(const std::string& typed) {
  const size_t first = typed.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::nullopt;
  const size_t last = typed.find_last_not_of(kBlanks);
  std::string path = typed.substr(first, last - first + 1);
  if (path.find(kExtension) == std::string::npos) path += kExtension;
  return path;
}

PublishTarget ClassifyPublishPath(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) == 0)
    return S_ISDIR(info.st_mode) ? PublishTarget::kBadPath : PublishTarget::kExisting;
  switch (errno) {
    case ENOENT:
      return IsFolder(FolderOf(path)) ? PublishTarget::kNewFile : PublishTarget::kBadPath;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return PublishTarget::kBadPath;
    default:
      return PublishTarget::kNewFile;  // the writer tells what it meets
  }
}

bool IsSameFile(const std::string& first, const std::string& second) {
  struct stat a {}, b {};
  if (stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0)
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  return Normalised(first) == Normalised(second);
}

PublishChoices ReadPublishChoices(uint8_t option0) {
  PublishChoices choices;
  choices.publishAll = (option0 & 0x01) && (option0 & 0x02);
  choices.alternateRoutes = !(option0 & 0x10) || (option0 & 0x20);
  return choices;
}

uint8_t WritePublishChoices(uint8_t option0, PublishChoices choices) {
  uint8_t value = choices.publishAll ? uint8_t(option0 | 0x01) : uint8_t(option0 & ~0x01);
  if (!choices.alternateRoutes) {
    value = uint8_t((value | 0x10) & ~0x20);
  } else if (choices.publishAll) {
    value = uint8_t(value | 0x01 | 0x10 | 0x20);
  } else {
    value = uint8_t(value & ~(0x01 | 0x10));
  }
  return value;
}

std::string FileNamePart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
