#pragma once
// What the end-to-end tests share: the folders the program may leave
// things in, listed before and after, the processes it started, the
// settings file, the main window, the program's threads and the button
// of a map item.
#include <wx/gdicmn.h>

#include <set>
#include <string>
#include <vector>

class CFenwoldDoc;
class wxWindow;
class CMapTreeCtrl;
struct MapObject;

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

// The program's own threads: those other than the toolkit's, the test
// thread and the in-process test servers' (the user-interface thread, the
// fetch worker, the wait-cursor watchdog). Call on the test thread.
int ProgramThreads();

// Where the button of the item that shows `object` is on the screen, once
// the map window has its place and the point stays put; (-1, -1) when no
// item shows it. Call on the test thread.
wxPoint ButtonOfObject(CMapTreeCtrl* tree, MapObject* object);

// Waits (a minute at most) until the active map window is one other than
// `other`, its map made and no operation running, as after a New Map;
// answers its document, or null when none came.
CFenwoldDoc* WaitForNewMap(CFenwoldDoc* other = nullptr);

}  // namespace scenario
