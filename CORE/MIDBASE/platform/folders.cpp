/*
 * Finds folders through environment variables and answers with an empty string when none can be
 * had. The temp folder's path is shared through the engine state under its mutex: the first
 * request creates the folder and stores the path, and removal clears it.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include "platform/files.h"
#include "services/engine_state.h"

namespace {

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// An empty variable counts as unset: with XDG_CACHE_HOME empty and HOME=/home/u the cache folder
// is /home/u/.cache/orvale.
std::string XdgFolder(const char* variable, const char* homeRelative) {
  std::string base = EnvText(variable);
  if (base.empty()) {
    const std::string home = EnvText("HOME");
    if (home.empty()) return std::string();
    base = home + homeRelative;
  }
  std::string folder = base + "/orvale";
  if (!MakeFolders(folder, 0700, 0755)) return std::string();
  return folder;
}

}  // namespace

std::string WindowsFolder() {
  const std::string root = EnvText("SYSTEMROOT");
  if (!root.empty()) return root;
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string UserCacheFolder() { return XdgFolder("XDG_CACHE_HOME", "/.cache"); }

std::string PrivateTempFolder() {
  EngineState& engine = TheEngine();
  // Held until the path is stored, so two first callers cannot each make a folder.
  std::lock_guard<std::mutex> lock(engine.tempFolderMutex);
  std::string& tempFolder = engine.tempFolder;
  if (!tempFolder.empty()) return tempFolder;
  std::string base = UserCacheFolder();
  if (base.empty()) {
    const std::string tmp = EnvText("TMPDIR");
    base = tmp.empty() ? std::string("/tmp") : tmp;
  }
  std::string pattern = base + "/run-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return std::string();
  // Removal appends bare file names to this path, so it must end in the slash.
  tempFolder = std::string(buffer.data()) + "/";
  return tempFolder;
}

void RemovePrivateTempFolder() {
  EngineState& engine = TheEngine();
  std::lock_guard<std::mutex> lock(engine.tempFolderMutex);
  std::string& tempFolder = engine.tempFolder;
  if (tempFolder.empty()) return;
  if (DIR* dir = ::opendir(tempFolder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      ::unlink((tempFolder + name).c_str());
    }
    ::closedir(dir);
  }
  ::rmdir(tempFolder.c_str());
  tempFolder.clear();
}
