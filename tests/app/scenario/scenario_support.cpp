#include "scenario_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "platform/config_folder.h"

namespace scenario {

wxWindow* MainWindow() {
  return gui::OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); });
}

std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> entries;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    entries.insert(entry.path().string());
  return entries;
}

std::set<std::string> TemporaryEntries() {
  std::set<std::string> entries;
  const auto add = [&entries](const std::string& folder) {
    const std::set<std::string> some = EntriesOf(folder);
    entries.insert(some.begin(), some.end());
  };
  // Inside the lasting folders: the cache (the engine's private temp
  // folder, helper copies) and the local service's folder.
  if (const char* cache = std::getenv("XDG_CACHE_HOME")) add(std::string(cache) + "/orvale");
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    add(runtime);
    add(std::string(runtime) + "/orvale");
    entries.erase(std::string(runtime) + "/dconf");  // the toolkit's settings store (file chooser)
  }
  // /tmp is shared with every other program of the machine: what the
  // program would make there carries its names.
  for (const std::string& entry : EntriesOf("/tmp")) {
    const std::string name = std::filesystem::path(entry).filename().string();
    // The window manager of the second-start tests keeps its settings
    // there too, under a name like the program's; no file of the program.
    if (name.rfind("orvale-twmrc-", 0) == 0) continue;
    for (const char* prefix : {"orvale", "run-", "quendrix", "tessary", "Ambrelle", "Tessary"})
      if (name.rfind(prefix, 0) == 0) entries.insert(entry);
  }
  return entries;
}

std::vector<int> ChildProcesses(int except) {
  std::vector<int> children;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold blanks and brackets.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int parent = 0;
    rest >> state >> parent;
    const int pid = std::atoi(name.c_str());
    if (parent == self && pid != except) children.push_back(pid);
  }
  return children;
}

int OwnThreads() {
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    std::getline(comm, name);
    bool toolkit = false;
    for (const char* prefix : {"gmain", "gdbus", "pool-", "dconf", "gvfs", "threaded-ml"})
      toolkit = toolkit || name.rfind(prefix, 0) == 0;
    if (!toolkit) ++count;
  }
  return count;
}

std::string SettingsText() {
  const std::string path = SettingsFilePath(edition::Info(gui::App().Edition()).settingsName);
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace scenario
