#include "document_fixture.h"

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

ServedSite& Site() {
  static ServedSite site;
  return site;
}

namespace {

void WaitUntilActive(CFenwoldDoc* doc) {
  if (!doc) return;
  EXPECT_TRUE(UiWaitFor([doc] {
    CFenwoldView* view = doc->FirstMapView();
    return view && TheMainFrame()->GetActiveChild() == view->GetFrame();
  })) << "the map window did not become the active one";
}

std::chrono::steady_clock::time_point lastClick;

}  // namespace

CFenwoldDoc* NewMapOf(const std::string& url, bool tryPublished) {
  CFenwoldDoc* doc = OnUi([&] {
    auto site = std::make_unique<SITE>(
        WebSiteStart(url.c_str()).TryPublishedMap(static_cast<uint8_t>(tryPublished ? 1 : 0)));
    std::unique_ptr<SERVER> server(site->Server);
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
  Explore(doc, levels + 1);
  OnUi([&] {
    doc->SendHint(5 + levels);
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(doc->Map()->WriteMap(path.c_str(), 0, nullptr, nullptr), 0) << path;
    doc->Modify(false);
    CloseMapDocument(*doc);
    return 0;
  });
}

CFenwoldDoc* OpenByCommand(const std::string& path) {
  {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    RunCommand(cmd::kFileOpen);
  }
  CFenwoldDoc* doc = ActiveDoc();
  WaitUntilActive(doc);
  return doc;
}

void RunCommand(int command) {
  OnUi([command] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame);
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
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(doc->FirstMapView()->GetFrame())) frame->Activate();
    return 0;
  });
  WaitUntilActive(doc);
}

std::vector<std::string> Rows(CMapTreeCtrl* tree) {
  return OnUi([tree] {
    std::vector<std::string> rows;
    const int count = tree->RowCount();
    for (int i = 0; i < count; ++i) {
      const NodeItem item = tree->ItemAtRow(i);
      rows.push_back(std::string(2 * static_cast<size_t>(tree->DepthOf(item)), ' ') + tree->GetItemText(item));
    }
    return rows;
  });
}

namespace {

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
      if (text == tree->GetItemText(item)) return tree->GetItemData(item)->EntryObject;
    }
    return nullptr;
  });
}

MapObject* SelectedObject(CMapTreeCtrl* tree) {
  return OnUi([tree]() -> MapObject* {
    const NodeItem item = tree->GetFirstSelected();
    const CNodeItemRecord* record = item ? tree->GetItemData(item) : nullptr;
    return record ? record->Object : nullptr;
  });
}

void ClickItemOf(CMapTreeCtrl* tree, MapObject* entryObject) {
  // Two clicks at one place within the double-click time would be a double
  // click.
  const int ms = OnUi([] { return wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC); });
  const auto due = lastClick + std::chrono::milliseconds((ms > 0 ? ms : 400) + 100);
  WaitFor([&] { return std::chrono::steady_clock::now() >= due; });
  const wxPoint point = OnUi([&] {
    const NodeItem item = ItemOfEntry(tree, entryObject);
    EXPECT_NE(item, 0u) << "no item shows the object";
    tree->EnsureVisible(item);
    tree->Update();
    const wxRect label = tree->LabelRect(item);
    return tree->ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
  });
  ClickAt(point);
  lastClick = std::chrono::steady_clock::now();
  OnUi([] { return 0; });
}

void SelectByClick(CMapTreeCtrl* tree, MapObject* entryObject) { ClickItemOf(tree, entryObject); }

std::string FileBytes(const std::string& path) {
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

LaunchRecorder::LaunchRecorder() : inner_(OnUi([] { return &Services(); })) {
  OnUi([this] {
    SetEngineServices(this);
    return 0;
  });
}

LaunchRecorder::~LaunchRecorder() {
  EngineServices* inner = inner_;
  OnUi([inner] {
    SetEngineServices(inner);
    return 0;
  });
}

std::unique_ptr<HelperLaunchRecord> LaunchRecorder::FindHelperForObject(MapObject*, uint8_t index) {
  helper_ = index;
  return std::make_unique<HelperLaunchRecord>();
}

int LaunchRecorder::LaunchHelper(MapObject* object, HelperLaunchRecord&) {
  std::lock_guard<std::mutex> guard(mutex_);
  launches_.emplace_back(object, helper_);
  return 1;
}

std::vector<std::pair<MapObject*, int>> LaunchRecorder::Launches() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return launches_;
}

void Shot(const std::string& name) {
  Screenshot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), name);
}

void DocumentTest::TearDown() {
  OnUi([] {
    CloseEveryMapWindow();
    return 0;
  });
  EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->MdiClient()->CountChildFrames() == 0; }));
}

}  // namespace doctest
