#pragma once
// What the end-to-end tests share: the folders the program may leave
// things in, listed before and after, the processes it started, the
// settings file, and the main window.
#include <set>
#include <string>
#include <vector>

class wxWindow;

namespace scenario {

// The main frame (test thread).
wxWindow* MainWindow();

// The entries of the folders where the program keeps temporary things: its
// cache folder (the engine's private temp folder, helper copies), its
// runtime folder (the local service's socket) and the program's names in
// /tmp.
std::set<std::string> TemporaryEntries();
// The entries of `folder` (full paths; none when it does not exist).
std::set<std::string> EntriesOf(const std::string& folder);

// The processes whose parent is this process, zombies included, other
// than `except` (the test's X server).
std::vector<int> ChildProcesses(int except);

// The threads of this process other than the toolkit's own (GLib's main
// context, D-Bus and pool threads): the program's user-interface thread,
// fetch worker and watchdog, and the test thread.
int OwnThreads();

// The settings file of the edition under test, as text.
std::string SettingsText();

}  // namespace scenario
