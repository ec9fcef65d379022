/*
 * Picks the folder from the environment, in a fixed order of variables, and creates folders only
 * for a place it composed itself; a folder taken from SYSTEMROOT is returned unchecked.
 */
#include "windows_folder.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace {

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Makes every missing folder of `path`; the last one gets mode 0700.
bool MakeFolders(const std::string& path) {
  // Starts at 1 to pass over a leading '/': "/a/b" makes "/a", then "/a/b".
  for (std::string::size_type at = 1; at <= path.size(); ++at) {
    if (at == path.size() || path[at] == '/') {
      const std::string part = path.substr(0, at);
      const mode_t mode = at == path.size() ? 0700 : 0755;
      if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
  }
  // mkdir also reports EEXIST for a plain file, so the end result is checked.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string WindowsFolder() {
  const std::string root = EnvText("SYSTEMROOT");
  if (!root.empty()) return root;
  std::string base = EnvText("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::string home = EnvText("HOME");
    if (home.empty()) return std::string();
    base = home + "/.config";
  }
  const std::string folder = base + "/orvale";
  return MakeFolders(folder) ? folder : std::string();
}
