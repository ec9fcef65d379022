/*
 * Looks at the running program from the side: the files it leaves, its child processes and
 * threads, its settings text, and a few things in its main window. File and process facts are
 * snapshots read from folders and /proc, where a folder that cannot be opened counts as empty. The
 * window helpers go through gui::OnUi or gui::UiWaitFor and need no hop by the caller.
 */
#include "scenario_support.h"

#include <dirent.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/busy_state.h"
#include "core/edition.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "platform/config_folder.h"
#include "tree/map_tree_ctrl.h"
#include "wait_for.h"

namespace scenario {

wxWindow* MainWindow() {
  return gui::OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); });
}

// Lists one level only and returns full paths, so sets taken at different times can be compared
// directly.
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
  // The subfolder is added separately because EntriesOf does not descend. The erase has to follow
  // the first add, which is what brings that entry in.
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
    // Only the start of the name counts, and case matters: "run-7" is taken, "my-run-7" is not.
    for (const char* prefix : {"orvale", "run-", "quendrix", "tessary", "Ambrelle", "Tessary"})
      if (name.rfind(prefix, 0) == 0) entries.insert(entry);
  }
  return entries;
}

// Finds direct children only, as a grandchild names another parent. `except` leaves out a process
// the test itself keeps running, such as its X server.
std::vector<int> ChildProcesses(int except) {
  std::vector<int> children;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process may end between the listing and this read; it is then skipped.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold blanks and brackets.
    const auto close = line.rfind(')');
    // Searching from the right copes with brackets in the command: "42 (a) b) S 7" leaves " S 7",
    // so the state is S and the parent 7.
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

namespace {

// Compares beginnings, since names such as "pool-" go on with a varying part and Linux cuts thread
// names to 15 characters.
bool ToolkitThread(const std::string& name) {
  for (const char* prefix : {"gmain", "gdbus", "pool-", "dconf", "gvfs", "threaded-ml"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

std::vector<std::pair<int, std::string>> ThreadNames() {
  std::vector<std::pair<int, std::string>> threads;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    std::getline(comm, name);
    threads.emplace_back(std::atoi(entry.path().filename().c_str()), name);
  }
  return threads;
}

}  // namespace

// Leaves out the calling thread and those named "testserver", both of which OwnThreads counts.
// gettid gives the kernel's id, the same number that names the folders under /proc/self/task.
int ProgramThreads() {
  const int self = static_cast<int>(::gettid());
  int count = 0;
  for (const auto& [id, name] : ThreadNames())
    if (id != self && !ToolkitThread(name) && name != "testserver") ++count;
  return count;
}

// Returns the middle of the item's button in screen coordinates, or (-1, -1) when the window does
// not show, no item has the object, or the item has no button. A link item matches by its link as
// well as by its object.
wxPoint ButtonOfObject(CMapTreeCtrl* tree, MapObject* object) {
  const auto buttonPoint = [&] {
    return gui::OnUi([&] {
      tree->Update();
      for (int i = 0; i < tree->RowCount(); ++i) {
        const NodeItem item = tree->ItemAtRow(i);
        const CNodeItemRecord* record = tree->GetItemData(item);
        if (!record || (record->Object != object && record->EntryObject != object)) continue;
        // Scrolling moves the rows, so the rectangle is read only afterwards.
        tree->EnsureVisible(item);
        const wxRect rect = tree->ButtonRect(item);
        if (rect.IsEmpty()) return wxPoint(-1, -1);
        return tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
      }
      return wxPoint(-1, -1);
    });
  };
  if (!gui::UiWaitFor([tree] { return tree->IsShownOnScreen(); })) return wxPoint(-1, -1);
  wxPoint button = buttonPoint();
  // The layout may still be moving, so a point counts once two readings in a row agree and are
  // valid. If that never happens, the last reading is returned.
  WaitFor([&] {
    const wxPoint again = buttonPoint();
    const bool steady = again == button && again != wxPoint(-1, -1);
    button = again;
    return steady;
  });
  return button;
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

// The file's name depends on the edition that is running. A file that cannot be opened gives an
// empty text.
std::string SettingsText() {
  const std::string path = SettingsFilePath(edition::Info(gui::App().Edition()).settingsName);
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Pass the document that is active beforehand as `other`, or it may be taken for the new one. The
// new one counts only when it has a map and no busy state is active. `made` is set afresh at each
// poll, so running out of the 60 seconds gives null.
CFenwoldDoc* WaitForNewMap(CFenwoldDoc* other) {
  CFenwoldDoc* made = nullptr;
  gui::UiWaitFor([&] {
    CFenwoldDoc* active = ActiveFenwoldDoc();
    made = active && active != other && active->Map() && !CBusyState::Active() ? active : nullptr;
    return made != nullptr;
  }, std::chrono::seconds(60));
  return made;
}

}  // namespace scenario
