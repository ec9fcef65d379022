#pragma once
// The menus and accelerator tables of the three editions, as tables of
// rows, and the wx menus built from them.
//
// Resources by edition (edition 0 / 1 / 2):
//   frame menu bar (shown with no map open)     10 / 2 / 12
//   map menu bar (shown while a map is active)  11 / 3 / 13
//   the Object popup                            147 in every edition
// The accelerator table of an edition goes with its frame resource. It
// drives the labels too: an item whose command has a row marked `shown`
// gets that row's key after a tab ("&Open...\tCtrl+O"), so a label never
// names a key that sends another command.
//
// Items carry the command numbers of res/commands.h; the wx menus use
// WxIdOf(number) and each item's help text is the status part of its
// prompt (res/strings.h). The recent-file row stands for the recent-file
// list: one item "Recent File" (wxID_FILE1) until the list is filled in
// when the menu opens (frame/recent_files.h).
#include <wx/accel.h>

#include <cstddef>
#include <vector>

class wxMenu;
class wxMenuBar;

namespace res {

constexpr int kObjectPopup = 147;

enum class MenuRowKind : unsigned char {
  kItem,
  kCheck,        // an item with a check mark
  kSeparator,
  kPopup,        // opens a submenu; the rows up to its kEnd are in it
  kEnd,
  kRecentFiles,  // the recent-file list
};

struct MenuRow {
  MenuRowKind kind;
  int command;  // 0 for rows that are not items
  const char* label;
};

struct AcceleratorRow {
  int flags;    // wxACCEL_CTRL, wxACCEL_SHIFT, wxACCEL_ALT
  int keyCode;  // 'N', WXK_F1, ...
  int command;
  bool shown;   // named in the label of the command's menu item
};

// The rows of menu resource `resource` of `edition`; empty when it has none.
std::vector<MenuRow> MenuRows(int edition, int resource);
// The accelerator table of `edition`.
std::vector<AcceleratorRow> AcceleratorRows(int edition);

// The key text of `command`'s shown accelerator in `edition` ("Ctrl+O"),
// empty when none is shown.
wxString ShownAccelerator(int edition, int command);
// The label an item of `command` gets: `label` and its shown key.
wxString ItemLabel(int edition, int command, const char* label);

// A menu bar of the resource's popups; null when the resource has none.
wxMenuBar* BuildMenuBar(int edition, int resource);
// The first popup of the resource as a menu of its own (the Object popup).
wxMenu* BuildPopupMenu(int edition, int resource);
// The wx accelerator table of `edition`.
wxAcceleratorTable BuildAcceleratorTable(int edition);

// A new menu with the items of `menu`: same ids, labels, help texts, kinds,
// checks and enabled states, submenus copied too.
wxMenu* CopyMenu(const wxMenu& menu);

}  // namespace res
