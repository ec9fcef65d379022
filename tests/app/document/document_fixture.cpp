/*
 * Drives the running program for the document tests: it maps a small site served by two test
 * servers, opens, saves and closes map documents, sends menu commands and clicks, and reads back
 * what the tree shows. Program objects are reached through OnUi or from the conditions given to
 * UiWaitFor. Functions that make, open or activate a map end in WaitUntilActive, so a test can go
 * on with that window at once. LaunchRecorder and KeptDialogEntries replace or copy shared state
 * when made and restore it when destroyed.
 */
#include "document_fixture.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/settings.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_doc_template.h"
#include "document/record_file.h"
#include "document/save_filter.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"
#include "tunings.h"

namespace doctest {

using namespace gui;

// The order matters: the folders must exist before the servers are given them, and both servers
// must be there before the FixtureSite, which is built with their addresses. The pages are written
// last, into the folders already being served.
ServedSite::ServedSite() : folder_("served-site") {
  const std::string siteFolder = folder_.Path() + "/site";
  const std::string otherFolder = folder_.Path() + "/other";
  std::filesystem::create_directories(siteFolder);
  std::filesystem::create_directories(otherFolder);
  site_ = std::make_unique<HttpTestServer>(siteFolder);
  other_ = std::make_unique<HttpTestServer>(otherFolder);
  FixtureShape shape;
  shape.fanOut = {3, 2, 2};
  fixture_ = std::make_unique<FixtureSite>(site_->Url(""), other_->Url(""), shape);
  EXPECT_TRUE(fixture_->Write(siteFolder, otherFolder));
}

// Built on the first call and kept until the program ends, so the tests of one run share the same
// servers and pages.
ServedSite& Site() {
  static ServedSite site;
  return site;
}

namespace {

// Waits until the map window of `doc` is the active one, its tree shown,
// and stays so while the events pending at that time (GTK's tab switches
// come late on a loaded machine) are handled; with `activate` it is
// activated again whenever another one took over.
void WaitUntilActive(CFenwoldDoc* doc, bool activate = false) {
  // No document means no wait and no failure here; the caller gets the null pointer back and has
  // to check it.
  if (!doc) return;
  auto active = [doc, activate] {
    CFenwoldView* view = doc->FirstMapView();
    auto* frame = view ? dynamic_cast<wxMDIChildFrame*>(view->GetFrame()) : nullptr;
    if (!frame) return false;
    // Even after activating the frame this answers false; a later pass has to find it active.
    if (TheMainFrame()->GetActiveChild() != frame) {
      if (activate) frame->Activate();
      return false;
    }
    return view->Tree() && view->Tree()->IsShownOnScreen();
  };
  // Active for a tenth of a second on end, with what was pending run.
  auto since = std::chrono::steady_clock::now();
  bool was = false;
  EXPECT_TRUE(UiWaitFor([&] {
    for (int i = 0; i < 3; ++i) {
      wxTheApp->ProcessPendingEvents();
      // The cap of 100 keeps events that raise further events from holding one pass for ever; a
      // pass dispatches at most 300.
      for (int n = 0; n < 100 && wxTheApp->Pending(); ++n) wxTheApp->Dispatch();
    }
    const bool is = active();
    const auto now = std::chrono::steady_clock::now();
    // The time restarts whenever the window becomes active again. Active at 0 ms, lost at 60 and
    // back at 80, it is accepted at 180 ms at the earliest, not at 100.
    if (is && !was) since = now;
    was = is;
    return is && now - since >= std::chrono::milliseconds(100);
  })) << "the map window did not become the active one";
}

// Shared by all trees, so clicks in two different windows are kept apart as well.
std::chrono::steady_clock::time_point lastClick;

}  // namespace

CFenwoldDoc* NewMapOf(const std::string& url, bool tryPublished) {
  CFenwoldDoc* doc = OnUi([&] {
    auto site = std::make_unique<SITE>(
        WebSiteStart(url.c_str()).TryPublishedMap(static_cast<uint8_t>(tryPublished ? 1 : 0)));
    std::unique_ptr<SERVER> server(site->Server);
    // Read before `server` is moved into the new window, since the pointer is empty afterwards. A
    // missing server or domain gives an empty title.
    const wxString title = wxString::FromUTF8(server && server->ServerDomain ? server->ServerDomain : "");
    return NewMapWindow(std::move(server), std::move(site), title);
  });
  WaitUntilActive(doc);
  return doc;
}

CFenwoldDoc* NewSiteMap(bool tryPublished) { return NewMapOf(Site().HomeUrl(), tryPublished); }

void Explore(CFenwoldDoc* doc, int levels) {
  OnUi([&] {
    SITE* map = doc->Map();
    // Steps are taken only when Explore answers 1; they run to the end inside this one UI call, so
    // the map is complete when the function returns. The tree is refreshed in either case.
    if (map->Explore(1, 0, levels, nullptr, nullptr, nullptr) == 1) {
      while (map->ExploreStep(true)) {
      }
    }
    doc->FirstMapView()->RefreshTree();
    return 0;
  });
}

void WriteSiteMap(const std::string& path, int levels) {
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  // One level more is explored than the hint below is computed from: with `levels` 2, three levels
  // are explored and hint 7 is sent.
  Explore(doc, levels + 1);
  OnUi([&] {
    doc->SendHint(5 + levels);
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(doc->Map()->WriteMap(path.c_str(), 0, nullptr, nullptr), 0) << path;
    // Cleared before closing, so the document no longer counts as changed when it is closed.
    doc->Modify(false);
    CloseMapDocument(*doc);
    return 0;
  });
}

CFenwoldDoc* OpenByCommand(const std::string& path) {
  {
    // The answer must be queued before the command runs, because the command asks for the path
    // while RunCommand is still waiting for it.
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    RunCommand(cmd::kFileOpen);
  }
  // The active window, read right after the command, may still be the one
  // before it (the toolkit switches tabs late, and a window just closed
  // leaves no active one until it is gone): the document is found by its
  // file, and then its window must become the active one. Of two documents
  // of one file (a second copy opened), the active one is answered.
  CFenwoldDoc* doc = OnUi([&]() -> CFenwoldDoc* {
    CFenwoldDoc* found = nullptr;
    for (wxDocument* document : App().DocManager()->GetDocumentsVector()) {
      auto* map = dynamic_cast<CFenwoldDoc*>(document);
      if (!map || map->GetFilename().empty()) continue;
      std::error_code error;
      // Compares the files themselves, not the spelling of their paths, so a relative path or a
      // link also matches. With the error code, a file that no longer exists is skipped instead of
      // throwing.
      if (!std::filesystem::equivalent(path, map->GetFilename().utf8_string(), error)) continue;
      if (!found || map == ActiveFenwoldDoc()) found = map;
    }
    return found;
  });
  WaitUntilActive(doc);
  return doc;
}

void RunCommand(int command) {
  OnUi([command] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame);
    // The event is handled before this call returns, so a handler that opens a modal dialog holds
    // RunCommand until the dialog is closed.
    frame->ProcessWindowEvent(event);
    return 0;
  });
}

bool Enabled(int command) {
  return OnUi([command] {
    CMainFrame* frame = TheMainFrame();
    wxUpdateUIEvent update(WxIdOf(command));
    update.SetEventObject(frame);
    frame->ProcessWindowEvent(update);
    // A command whose update handler never called Enable, or that has no such handler, counts as
    // enabled.
    return !update.GetSetEnabled() || update.GetEnabled();
  });
}

CFenwoldDoc* ActiveDoc() { return OnUi([] { return ActiveFenwoldDoc(); }); }
CFenwoldView* ActiveView() { return OnUi([] { return ActiveFenwoldView(); }); }

CMapTreeCtrl* TreeOf(CFenwoldDoc* doc) {
  return OnUi([doc]() -> CMapTreeCtrl* {
    CFenwoldView* view = doc ? doc->FirstMapView() : nullptr;
    return view ? view->Tree() : nullptr;
  });
}

std::vector<CFenwoldDoc*> Documents() {
  return OnUi([] {
    std::vector<CFenwoldDoc*> documents;
    for (wxDocument* document : App().DocManager()->GetDocumentsVector())
      if (auto* doc = dynamic_cast<CFenwoldDoc*>(document)) documents.push_back(doc);
    return documents;
  });
}

int MapWindowCount() { return OnUi([] { return TheMainFrame()->MdiClient()->CountChildFrames(); }); }

void Activate(CFenwoldDoc* doc) {
  OnUi([doc] {
    // Needs a document that has a view; only the frame's type is checked.
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(doc->FirstMapView()->GetFrame())) frame->Activate();
    return 0;
  });
  WaitUntilActive(doc, true);
}

std::vector<std::string> Rows(CMapTreeCtrl* tree) {
  return OnUi([tree] {
    std::vector<std::string> rows;
    const int count = tree->RowCount();
    for (int i = 0; i < count; ++i) {
      // Two spaces for each level of depth, so an item "a" at depth 2 reads as four spaces and
      // "a".
      const NodeItem item = tree->ItemAtRow(i);
      rows.push_back(std::string(2 * static_cast<size_t>(tree->DepthOf(item)), ' ') + tree->GetItemText(item));
    }
    return rows;
  });
}

namespace {

// Makes no OnUi call of its own, so it must be called from code already running there, as in
// ClickItemOf. The first matching row wins, and 0 means that no row shows the object.
NodeItem ItemOfEntry(CMapTreeCtrl* tree, MapObject* entryObject) {
  const int count = tree->RowCount();
  for (int i = 0; i < count; ++i) {
    const NodeItem item = tree->ItemAtRow(i);
    const CNodeItemRecord* record = tree->GetItemData(item);
    if (record && record->EntryObject == entryObject) return item;
  }
  return 0;
}

}  // namespace

MapObject* ObjectLabelled(CMapTreeCtrl* tree, const std::string& text) {
  return OnUi([&]() -> MapObject* {
    const int count = tree->RowCount();
    for (int i = 0; i < count; ++i) {
      const NodeItem item = tree->ItemAtRow(i);
      // Of several rows with the same text the first is answered, whatever its depth.
      if (text == tree->GetItemText(item)) return tree->GetItemData(item)->EntryObject;
    }
    return nullptr;
  });
}

MapObject* SelectedObject(CMapTreeCtrl* tree) {
  return OnUi([tree]() -> MapObject* {
    const NodeItem item = tree->GetFirstSelected();
    const CNodeItemRecord* record = item ? tree->GetItemData(item) : nullptr;
    // Answers the record's Object, whereas ObjectLabelled and ClickItemOf work with its
    // EntryObject; keep the two apart when comparing results.
    return record ? record->Object : nullptr;
  });
}

void ClickItemOf(CMapTreeCtrl* tree, MapObject* entryObject) {
  // Two clicks at one place within the double-click time would be a double
  // click.
  const int ms = OnUi([] { return wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC); });
  // A metric of 400 ms puts the next click at least 500 ms after the last one; 400 also stands in
  // when the system gives no positive value.
  const auto due = lastClick + std::chrono::milliseconds((ms > 0 ? ms : 400) + 100);
  WaitFor([&] { return std::chrono::steady_clock::now() >= due; });
  // A window just made or brought to the front is shown and sized first.
  EXPECT_TRUE(UiWaitFor([&] {
    const NodeItem item = ItemOfEntry(tree, entryObject);
    if (!item || !tree->IsShownOnScreen()) return false;
    tree->EnsureVisible(item);
    const wxRect label = tree->LabelRect(item);
    // The middle of the label is the point clicked below, so that point has to lie inside the
    // visible part of the tree.
    return wxRect(tree->GetClientSize()).Contains(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
  })) << "the item does not show";
  const wxPoint point = OnUi([&] {
    // Looked up afresh, because the rows may have changed since the wait ended.
    const NodeItem item = ItemOfEntry(tree, entryObject);
    EXPECT_NE(item, 0u) << "no item shows the object";
    tree->EnsureVisible(item);
    tree->Update();
    const wxRect label = tree->LabelRect(item);
    return tree->ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
  });
  ClickAt(point);
  // Taken right after the click and before the wait for the selection, so the pause before the
  // next click counts from the click itself.
  lastClick = std::chrono::steady_clock::now();
  // The click has arrived when its item is the selected one.
  EXPECT_TRUE(UiWaitFor([&] {
    const NodeItem selected = tree->GetFirstSelected();
    const CNodeItemRecord* record = selected ? tree->GetItemData(selected) : nullptr;
    return record && record->EntryObject == entryObject;
  })) << "the click did not select the item";
  OnUi([] { return 0; });
}

void SelectByClick(CMapTreeCtrl* tree, MapObject* entryObject) { ClickItemOf(tree, entryObject); }

std::string FileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void SetWriteLimit(long long bytes) {
  OnUi([bytes] {
    // A restart with the limit: the engine keeps no tuning hooks of its own.
    TheApp()->EngineRun().Restart(WriteLimitOf(bytes));
    return 0;
  });
}

// The current services are fetched before the body installs the recorder; asked afterwards,
// Services() would answer the recorder itself.
LaunchRecorder::LaunchRecorder() : inner_(OnUi([] { return &Services(); })) {
  OnUi([this] {
    SetEngineServices(this);
    return 0;
  });
}

LaunchRecorder::~LaunchRecorder() {
  EngineServices* inner = inner_;
  OnUi([inner] {
    // Puts back what was in place when this recorder was made, so nested recorders must be
    // destroyed in reverse order.
    SetEngineServices(inner);
    return 0;
  });
}

std::unique_ptr<HelperLaunchRecord> LaunchRecorder::FindHelperForObject(MapObject*, uint8_t index) {
  // LaunchHelper is not told the index, so it is kept here: a lookup with index 2 followed by a
  // launch is recorded as the object and 2.
  helper_ = index;
  return std::make_unique<HelperLaunchRecord>();
}

int LaunchRecorder::LaunchHelper(MapObject* object, HelperLaunchRecord&) {
  // Launches takes the same lock, so a test can read the list while a launch is being added. The
  // call is only noted; no helper is started.
  std::lock_guard<std::mutex> guard(mutex_);
  launches_.emplace_back(object, helper_);
  return 1;
}

std::vector<std::pair<MapObject*, int>> LaunchRecorder::Launches() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return launches_;
}

KeptDialogEntries::KeptDialogEntries() {
  OnUi([this] {
    // Copies the entries as a whole; the destructor assigns the copy back to the shared object,
    // undoing whatever the test's dialogs changed.
    saved_ = MapDialogs();
    return 0;
  });
}

KeptDialogEntries::~KeptDialogEntries() {
  OnUi([this] {
    MapDialogs() = saved_;
    return 0;
  });
}

void Shot(const std::string& name) {
  Screenshot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), name);
}

void DocumentTest::TearDown() {
  OnUi([] {
    CloseEveryMapWindow();
    return 0;
  });
  // The windows may go some time after they are told to close; without this wait the next test
  // could still count them.
  EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->MdiClient()->CountChildFrames() == 0; }));
}

}  // namespace doctest
