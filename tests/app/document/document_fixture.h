#pragma once
// What the map document tests share: the tests' web site (the fixture site
// of tests/support, served by two in-process servers on 127.0.0.1), new map
// windows of it made as File New makes them (the new-map entry point hands
// the document a map made by the engine's constructor), map documents on
// disk, commands sent as the user's menus send them, the rows of a map
// window's tree, a launcher service that records what it is asked to open,
// and a test base that leaves no map window behind.
//
// Touch documents, views and maps on the user-interface thread only (OnUi).
#include <gtest/gtest.h>
#include <wx/mdi.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "document/map_dialogs.h"
#include "fixture_site.h"
#include "gui_app.h"
#include "http_test_server.h"
#include "scratch_folder.h"
#include "services/engine_services.h"

class CFenwoldDoc;
class CFenwoldView;
class CMapTreeCtrl;
struct MapObject;
struct PAGE;
struct SITE;

namespace doctest {

// The served site: a tree of pages with images, forms, frames, media,
// services, broken links and links to a second site.
class ServedSite {
 public:
  ServedSite();
  std::string HomeUrl() const { return fixture_->HomeUrl(); }
  HttpTestServer& Server() { return *site_; }
  // "http://127.0.0.1:<port>" of the site.
  std::string SiteUrl() const { return site_->Url(""); }

 private:
  ScratchFolder folder_;
  std::unique_ptr<HttpTestServer> site_;
  std::unique_ptr<HttpTestServer> other_;
  std::unique_ptr<FixtureSite> fixture_;
};
// The site of this test process, served from its first use.
ServedSite& Site();

// A new map window of the served site (its home page analysed), as File
// New with kind 1 makes it; `tryPublished`: the server's published map is
// read when it has one. Call on the test thread; waits until the window is
// the active one.
CFenwoldDoc* NewSiteMap(bool tryPublished = false);
// The same for a map of `url`.
CFenwoldDoc* NewMapOf(const std::string& url, bool tryPublished = false);

// Explores the map of `doc` from its home page down to `levels` levels and
// refreshes its tree, as Explore does.
void Explore(CFenwoldDoc* doc, int levels);

// Writes a map of the served site to `path` as Save writes it, explored
// and expanded `levels` levels (in a map window of its own, closed again).
void WriteSiteMap(const std::string& path, int levels = 2);

// File Open of `path` through the menu command, its dialog answered.
// Answers the map document of that file (opened now or open already) once
// its window is the active one, or null when no document holds the file.
CFenwoldDoc* OpenByCommand(const std::string& path);

// Sends `command` to the main frame as its menus do (through the
// application's filter: a disabled command does not run).
void RunCommand(int command);
// Whether the update handlers enable `command` now.
bool Enabled(int command);

// The active map window's document and view, and its tree.
CFenwoldDoc* ActiveDoc();
CFenwoldView* ActiveView();
CMapTreeCtrl* TreeOf(CFenwoldDoc* doc);
// Every document the program holds.
std::vector<CFenwoldDoc*> Documents();
int MapWindowCount();
// Activates the map window of `doc` and waits until it is the active one.
void Activate(CFenwoldDoc* doc);

// The rows of a tree as the user sees them: two blanks per level, then the
// label (UI thread).
std::vector<std::string> Rows(CMapTreeCtrl* tree);
// The object of the item labelled `text` (the first such row), or null.
MapObject* ObjectLabelled(CMapTreeCtrl* tree, const std::string& text);
// The object of the first selected item, or null.
MapObject* SelectedObject(CMapTreeCtrl* tree);
// Selects the item of `object` as a click on it does (the view's current
// object and link follow), on the UI thread.
void SelectByClick(CMapTreeCtrl* tree, MapObject* entryObject);
// A real click on the label of the item whose entry object is `object`.
void ClickItemOf(CMapTreeCtrl* tree, MapObject* entryObject);

// The bytes of a file ("" when it cannot be read).
std::string FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Every record file fails to be written once `bytes` of it have been
// written, as on a full disk; -1 puts normal writing back.
void SetWriteLimit(long long bytes);

// Answers every launch with a record and records (object, helper) while it
// exists; every other service is the program's.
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
  int helper_ = -1;
};

// Keeps the program's dialog entries (map_dialogs.h) while it lives, and
// puts them back at its end: a test may set, or clear, any of them.
class KeptDialogEntries {
 public:
  KeptDialogEntries();
  ~KeptDialogEntries();
  KeptDialogEntries(const KeptDialogEntries&) = delete;
  KeptDialogEntries& operator=(const KeptDialogEntries&) = delete;

 private:
  MapDialogEntries saved_;
};

// Keeps a screenshot of the main window named `name`.
void Shot(const std::string& name);

// A test that ends with no map window, whatever it left open.
class DocumentTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

}  // namespace doctest
