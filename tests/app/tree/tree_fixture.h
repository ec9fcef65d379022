#pragma once
// What the map tree tests share: a map window made as the map view makes
// it (a child frame of the real main frame whose client area is one
// CMapTreeCtrl, created, initialised and given the view's font), a
// stand-in view that records the calls the tree makes on its view, the
// rows of a tree as a user sees them, input aimed at an item's parts, a
// launcher that records what is opened, a beep counter, the display
// options the tests switch on, and the small web site the tests explore.
//
// Maps, trees and windows are touched on the user-interface thread only
// (OnUi); declare a map before the window that shows it, so the window
// goes first.
#include <wx/mdi.h>

#include <atomic>
#include <ostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gui_app.h"
#include "http_test_server.h"
#include "model/site.h"
#include "services/engine_services.h"
#include "tree/map_tree_ctrl.h"

namespace treetest {

// Records what the tree asks of its view.
class StandInView final : public CMapTreeView {
 public:
  void BroadcastSelection(MapObject* object, void*) override {
    current = object;
    broadcasts.push_back(object);
  }
  void SetCurrentLink(LINK* link) override {
    currentLink = link;
    currentLinkCalls.push_back(link);
  }
  MapObject* CurrentObject() const override { return current; }
  void UpdateLinkedDocument(int hint, MapObject* object) override { hints.emplace_back(hint, object); }
  void SetDocumentTitle(const wxString& title) override { titles.push_back(title); }

  void Forget() {
    broadcasts.clear();
    currentLinkCalls.clear();
    hints.clear();
    titles.clear();
  }

  MapObject* current = nullptr;
  LINK* currentLink = nullptr;
  std::vector<MapObject*> broadcasts;
  std::vector<LINK*> currentLinkCalls;
  std::vector<std::pair<int, MapObject*>> hints;
  std::vector<wxString> titles;
};

class TreeWindow {
 public:
  explicit TreeWindow(const wxString& title = "map");
  ~TreeWindow();
  TreeWindow(const TreeWindow&) = delete;
  TreeWindow& operator=(const TreeWindow&) = delete;

  StandInView view;
  wxMDIChildFrame* frame = nullptr;
  CMapTreeCtrl* tree = nullptr;
};

// The root record the map document hands its views (hint 3).
CNodeItemRecord RootRecordOf(SITE& site);
// What the views do when a map is opened: hints 3 and 15 (UI thread).
void ShowMap(CMapTreeCtrl& tree, SITE& site);

// One row of a tree as it shows.
struct Row {
  int depth = 0;
  std::string text;
  uint32_t colour = 0;
  int button = 0;  // bitmap ids
  int icon = 0;
  MapObject* object = nullptr;
  MapObject* entry = nullptr;
  uint8_t showSource = 0;
  uint8_t linkItem = 0;
  NodeItem item = 0;
  bool operator==(const Row& other) const {
    return depth == other.depth && text == other.text && colour == other.colour &&
           button == other.button && icon == other.icon && object == other.object &&
           entry == other.entry && showSource == other.showSource && linkItem == other.linkItem;
  }
};
void PrintTo(const Row& row, std::ostream* out);
// Every row in order (UI thread).
std::vector<Row> Rows(CMapTreeCtrl& tree);
std::string Describe(const std::vector<Row>& rows);
// The first item labelled `text`, or whose object is `object` (UI thread).
NodeItem ItemLabelled(CMapTreeCtrl& tree, const std::string& text);
NodeItem ItemOf(CMapTreeCtrl& tree, const MapObject* object);
// The labels of an item's children.
std::vector<std::string> ChildLabels(CMapTreeCtrl& tree, NodeItem item);

enum class Part { kButton, kIcon, kLabel, kRight };
// The screen point of an item's part (the item is brought into view).
wxPoint PointOf(CMapTreeCtrl* tree, NodeItem item, Part part);
void ClickItem(CMapTreeCtrl* tree, NodeItem item, Part part);
// A click at a screen point (noted for AwaitDoubleClickTime).
void ClickPoint(wxPoint screen);
void DoubleClickItem(CMapTreeCtrl* tree, NodeItem item, Part part);
void RightClickAt(wxPoint screen);
// Two clicks at one place within the toolkit's double-click time make a
// double click: this waits until that time has passed since the last
// click, so that the next one is a click of its own.
void AwaitDoubleClickTime();

// Opening objects: answers every object with a launch record and records
// the launches, while it exists; every other service is the program's.
class LaunchRecorder final : public EngineServices {
 public:
  LaunchRecorder();
  ~LaunchRecorder() override;
  void SetStatusPrompt(const char* text) override { inner_->SetStatusPrompt(text); }
  int GetOptionInt(int id) override { return inner_->GetOptionInt(id); }
  std::string GetOptionText(int id) override { return inner_->GetOptionText(id); }
  void PumpMessagesIfBusy() override { inner_->PumpMessagesIfBusy(); }
  std::unique_ptr<EngineBusyState> StartBusyState() override { return inner_->StartBusyState(); }
  std::unique_ptr<HelperLaunchRecord> FindHelperForObject(MapObject* object, uint8_t index) override;
  int LaunchHelper(MapObject* object, HelperLaunchRecord& record) override;
  void ShowMessageBox(const char* text) override { inner_->ShowMessageBox(text); }

  std::vector<std::pair<MapObject*, int>> Launches() const;

 private:
  EngineServices* inner_;
  mutable std::mutex mutex_;
  std::vector<std::pair<MapObject*, int>> launches_;
  int helperIndex_ = -1;
};

// Counts the tree's beeps while it exists.
class BeepCounter {
 public:
  BeepCounter();
  ~BeepCounter();
  int Count() const { return count_; }

 private:
  std::shared_ptr<std::atomic<int>> shared_;
  std::atomic<int>& count_;
};

// Display options: every object type, links as children, every route.
void ShowEveryType(SITE& site);
void ShowLinks(SITE& site);
void ShowRoutes(SITE& site);

// The tests' web site, served from 127.0.0.1 (see tree_fixture.cpp for its
// pages): frames, a form, a page robots.txt excludes, broken links, a PDF,
// a Java applet, a self-link, and pages four levels down.
class TreeSite {
 public:
  TreeSite();
  HttpTestServer server;
  std::string Url(const std::string& path) const { return server.Url(path); }
  // How many requests asked for `path`.
  size_t RequestsFor(const std::string& path) const;
};

// A new map of the site with its home page analysed (UI thread).
struct OwnedMap {
  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
};
OwnedMap NewMapOf(const std::string& homeUrl);
// Explores `site` from its home page down to `levels` levels (UI thread).
void ExploreTo(SITE& site, int levels);
// The page of `site` at `url` (canonical text), or null.
PAGE* PageAt(SITE& site, const std::string& url);

}  // namespace treetest
