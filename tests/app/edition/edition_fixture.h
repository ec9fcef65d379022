#pragma once
// What the edition tests share: the edition under test, screenshots named
// by edition, map windows of the program (made as File New makes them, for
// maps of MapBuilder), a record of the commands that reach the main frame,
// and a look at menus as lines of text.
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "core/idle_tasks.h"

class CFenwoldDoc;
class CFenwoldView;
class MapBuilder;

namespace edition_test {

int Edition();
const char* Title();
// gui::Screenshot with "-e<edition>" after the name.
std::string Shot(wxWindow* window, const std::string& name);

// A map window: a map document with its view and window.
struct MapWindow {
  CFenwoldDoc* doc = nullptr;
  CFenwoldView* view = nullptr;
  wxMDIChildFrame* frame = nullptr;
};
// Opens a map window titled `title` for the map of `builder` (which the
// document takes over; a map of its own when none is given) and waits until
// it is the active child frame. Call on the test thread.
MapWindow OpenMapWindow(const std::string& title, MapBuilder* builder = nullptr);
// Closes every map window (their documents unmodified first).
void CloseMapWindows();

// Sees every command event of the main frame's windows (a message hook,
// as any hook of the program): the command numbers, in order.
class CommandTrace final : public CMessageHook {
 public:
  CommandTrace();
  bool Handle(wxEvent& event) override;
  std::vector<int> seen;
};

// The menus of a menu bar as lines: a menu's title, then its items
// indented by two blanks per level: "label" (with "&" and "\t<key>"),
// " [off]" for a disabled item, " [x]" for a checked one, " >" for one
// that opens a submenu; "----" for a separator.
std::vector<std::string> Describe(wxMenuBar* bar, bool withStates = true);
std::vector<std::string> Describe(wxMenu* menu, bool withStates, int depth = 0);

}  // namespace edition_test
