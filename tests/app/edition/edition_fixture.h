#pragma once
// What the edition tests share: the edition under test, screenshots named
// by edition, map windows of a test document type (a document that holds a
// map and a view with a current object, as the program's map windows do),
// a record of the commands that reach the main frame, and a look at menus
// as lines of text.
#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "core/idle_tasks.h"
#include "core/map_access.h"

struct SITE;
class MapObject;

namespace edition_test {

int Edition();
const char* Title();
// gui::Screenshot with "-e<edition>" after the name.
std::string Shot(wxWindow* window, const std::string& name);

class TestMapDoc : public wxDocument, public CMapDocumentAccess {
 public:
  SITE* CommandSite() override { return site; }
  SITE* site = nullptr;
  wxDECLARE_DYNAMIC_CLASS(TestMapDoc);
};

class TestMapView : public wxView, public CMapViewAccess {
 public:
  bool OnCreate(wxDocument* doc, long flags) override;
  bool OnClose(bool deleteWindow) override;
  void OnDraw(wxDC*) override {}
  MapObject* CurrentObject() override { return current; }
  MapObject* current = nullptr;
  wxDECLARE_DYNAMIC_CLASS(TestMapView);
};

// A map window: a document of the test type with its view and child frame.
struct MapWindow {
  TestMapDoc* doc = nullptr;
  TestMapView* view = nullptr;
  wxDocMDIChildFrame* frame = nullptr;
};
// Opens a map window titled `title` for `site` and waits until it is the
// active child frame. Call on the test thread.
MapWindow OpenMapWindow(const std::string& title, SITE* site = nullptr);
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
