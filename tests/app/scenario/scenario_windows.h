#pragma once
// What the scenario's window stages share: modeless windows found by their
// caption, a dialog's own work watched from the moment it opens, choices
// and list entries picked as the user picks them, pages of a map found by
// what they are, a double click on a tree item, and the real program
// started beside the running one with this process's folders.
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "control_input.h"
#include "dialog_layout.h"
#include "program_run.h"

class CMapTreeCtrl;
class wxDialog;
class wxWindow;
struct MapObject;
struct PAGE;
struct SITE;

namespace scenario {

// The shown top-level window captioned `caption`, or null (UI thread).
wxWindow* ShownTopLevel(const wxString& caption);

// Calls `entered` on the user-interface thread with each dialog captioned
// `caption` as it enters its modal loop, before it is shown, while the
// object exists.
class OnDialogEntry {
 public:
  OnDialogEntry(const wxString& caption, std::function<void(wxDialog*)> entered);
  ~OnDialogEntry();
  OnDialogEntry(const OnDialogEntry&) = delete;
  OnDialogEntry& operator=(const OnDialogEntry&) = delete;

  struct Hook;

 private:
  std::unique_ptr<Hook> hook_;
};

using gui::Choose;

// A page below the home page whose item shows at the second level and from
// which the robot reaches at least two objects first (the home page when
// no such page exists). UI thread.
PAGE* PageWithChildren(SITE& map);

// A double click on the label of the item whose entry object is `object`
// (the item is selected by a click first).
void DoubleClickItemOf(CMapTreeCtrl* tree, MapObject* object);

// The pixels of `area` (in the window's coordinates) of X window `window`
// once they stay the same between two looks (a toolkit's transitions are
// over); empty when the window cannot be read.
std::vector<uint32_t> SteadyPixels(unsigned long window, const wxRect& area);

// How far apart two such pixel lists are: the sum of their colour
// channels' differences (the largest number when their sizes differ).
long long ColourDistance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

// The screen place of the item `index` of a menu bar's titles (UI thread).
wxRect MenuTitleRect(wxWindow* frame, size_t index);

// The folders of this process as a real program started beside it takes
// them: its configuration, cache and runtime folders, so that the program
// reads the same settings and finds the same local service.
ProgramRun::Folders ProcessFolders(const std::string& workingFolder = std::string());

}  // namespace scenario
