/*
 * Opens real tree windows on maps of a small served site and reads back what they show. A test
 * makes a map with NewMapOf from a TreeSite address, may explore it with ExploreTo, and puts it
 * into a TreeWindow with ShowMap. Rows turns the items into plain values, which the lookups and
 * Describe work on; these helpers do not switch threads, so tests call them inside OnUi. The click
 * helpers switch by themselves and share the time of the last click with AwaitDoubleClickTime.
 * LaunchRecorder and BeepCounter hook into the program for as long as they live.
 */
#include "tree_fixture.h"

#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <chrono>

#include <sstream>
#include <thread>

#include "filters/label_set.h"
#include "frame/main_frame.h"
#include "tree/tree_beep.h"

namespace treetest {

using namespace gui;

TreeWindow::TreeWindow(const wxString& title) {
  OnUi([&] {
    frame = new wxMDIChildFrame(TheMainFrame(), wxID_ANY, title);
    tree = new CMapTreeCtrl(&view);
    tree->Create(frame, wxPoint(0, 0), wxSize(0, 0), 0, 0, 1);
    tree->Initialize();
    tree->SetControlFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS)));
    frame->Show();
    frame->Activate();
    tree->SetFocus();
    return 0;
  });
  // The control is created at size 0 x 0 and gets its real size from the frame later. Clicks need
  // true coordinates, so the constructor returns only after the layout.
  UiWaitFor([&] { return tree->IsShownOnScreen() && tree->GetClientSize().y > 100; });
}

TreeWindow::~TreeWindow() {
  OnUi([&] {
    frame->Destroy();
    return 0;
  });
  // Destroy waits for idle time.
  UiWaitFor([] { return true; });
}

// The root item stands for the site but holds its home page as the object: label, picture and
// analysed flag come from the site, the open state from the page. Without a home page it is
// closed, and without a type its picture code is 0.
CNodeItemRecord RootRecordOf(SITE& site) {
  CNodeItemRecord record;
  record.Object = site.HomePage;
  record.bExpandable = 1;
  record.bNotAnalysed = site.bDynamic;
  record.bOpen = site.HomePage ? site.HomePage->bIsOpen : 0;
  record.BitmapCode = site.ObjectTypeRef.entry ? site.ObjectTypeRef.entry->pictures[0] : 0;
  record.LabelText = NodeLabelText(&site, false);
  return record;
}

void ShowMap(CMapTreeCtrl& tree, SITE& site) {
  tree.SetRoot(RootRecordOf(site));
  tree.RebuildFromRoot();
}

std::vector<Row> Rows(CMapTreeCtrl& tree) {
  std::vector<Row> rows;
  const int count = tree.RowCount();
  for (int i = 0; i < count; ++i) {
    const NodeItem item = tree.ItemAtRow(i);
    const CNodeItemRecord* record = tree.GetItemData(item);
    Row row;
    row.depth = tree.DepthOf(item);
    row.text = tree.GetItemText(item);
    row.colour = tree.ItemColour(item);
    // The tree gives its own picture number; it is turned into the bitmap id, so tests can compare
    // with ids such as 123.
    row.button = tree.BitmapOfPicture(tree.ItemButton(item));
    row.icon = tree.BitmapOfPicture(tree.ItemIcon(item));
    // An item without a record keeps the Row's default object, entry and flags.
    if (record) {
      row.object = record->Object;
      row.entry = record->EntryObject;
      row.showSource = record->bShowSource;
      row.linkItem = record->bLinkItem;
    }
    row.item = item;
    rows.push_back(row);
  }
  return rows;
}

// GoogleTest finds this by its name and prints a Row through it in a failed comparison.
void PrintTo(const Row& row, std::ostream* out) { *out << Describe({row}); }

std::string Describe(const std::vector<Row>& rows) {
  std::ostringstream out;
  for (const Row& row : rows) {
    // A link item at depth 1 with label Leaf, button 5, icon 123 and colour 0x208010 gives "  Leaf
    // [5/123 208010 link]". Going back to decimal matters because hex stays set on the stream: the
    // next row's 123 would print as 7b.
    out << std::string(static_cast<size_t>(row.depth) * 2, ' ') << row.text << " [" << row.button << "/"
        << row.icon << " " << std::hex << row.colour << std::dec << (row.showSource ? " source" : "")
        << (row.linkItem ? " link" : "") << "]\n";
  }
  return out.str();
}

NodeItem ItemLabelled(CMapTreeCtrl& tree, const std::string& text) {
  for (const Row& row : Rows(tree))
    if (row.text == text) return row.item;
  return 0;
}

// Compares the object shown, not the entry, and takes the first row from the top. Where links are
// shown, that may be a link item that shows its target.
NodeItem ItemOf(CMapTreeCtrl& tree, const MapObject* object) {
  for (const Row& row : Rows(tree))
    if (row.object == object) return row.item;
  return 0;
}

// A closed item has no child items, so its list is empty.
std::vector<std::string> ChildLabels(CMapTreeCtrl& tree, NodeItem item) {
  std::vector<std::string> labels;
  for (NodeItem child = tree.GetFirstChild(item); child; child = tree.GetNextSibling(child))
    labels.emplace_back(tree.GetItemText(child));
  return labels;
}

wxPoint PointOf(CMapTreeCtrl* tree, NodeItem item, Part part) {
  return OnUi([&] {
    // Scrolling moves the rows, so the rectangles are read only afterwards.
    tree->EnsureVisible(item);
    tree->Update();
    const wxRect button = tree->ButtonRect(item);
    const wxRect label = tree->LabelRect(item);
    wxPoint point;
    switch (part) {
      case Part::kButton: point = wxPoint(button.x + button.width / 2, button.y + button.height / 2); break;
      // The icon starts right after the button and is 25 wide, so 13 past the button's last pixel
      // is its middle: a button from 0 to 24 gives 37, the centre of 25 to 49.
      case Part::kIcon: point = wxPoint(button.GetRight() + 13, button.y + button.height / 2); break;
      case Part::kLabel: point = wxPoint(label.x + label.width / 2, label.y + label.height / 2); break;
      case Part::kRight: point = wxPoint(label.GetRight() + 40, label.y + label.height / 2); break;
    }
    return tree->ClientToScreen(point);
  });
}

namespace {
std::chrono::steady_clock::time_point lastClick;
}  // namespace

void AwaitDoubleClickTime() {
  const int ms = OnUi([] { return wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC); });
  // Counts from the last click, so time already spent is not waited for again. If the system does
  // not know the metric, 400 + 100 = 500 ms is used.
  const auto due = lastClick + std::chrono::milliseconds((ms > 0 ? ms : 400) + 100);
  WaitFor([&] { return std::chrono::steady_clock::now() >= due; });
}

void ClickPoint(wxPoint screen) {
  ClickAt(screen);
  lastClick = std::chrono::steady_clock::now();
}

void ClickItem(CMapTreeCtrl* tree, NodeItem item, Part part) { ClickPoint(PointOf(tree, item, part)); }

void DoubleClickItem(CMapTreeCtrl* tree, NodeItem item, Part part) {
  // The pointer moves once, and both clicks follow without a pause, to stay within the
  // double-click time.
  MovePointerTo(PointOf(tree, item, part));
  for (int i = 0; i < 2; ++i) {
    X().Button(1, true);
    X().Button(1, false);
  }
  lastClick = std::chrono::steady_clock::now();
}

void RightClickAt(wxPoint screen) {
  MovePointerTo(screen);
  X().Button(3, true);
  X().Button(3, false);
  lastClick = std::chrono::steady_clock::now();
}

// ---------------------------------------------------------------------------

LaunchRecorder::LaunchRecorder() : inner_(&Services()) {
  // The services in use were stored in inner_ before this call replaces them, so the destructor
  // can put them back.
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
  // LaunchHelper is not told the index, so it is remembered here and recorded with the launch that
  // follows.
  helperIndex_ = index;
  return std::make_unique<HelperLaunchRecord>();  // the browser, with the full URL
}

int LaunchRecorder::LaunchHelper(MapObject* object, HelperLaunchRecord&) {
  // Nothing is started; the launch is only noted and reported as done. The lock lets Launches copy
  // the list from another thread.
  std::lock_guard<std::mutex> guard(mutex_);
  launches_.emplace_back(object, helperIndex_);
  return 1;
}

std::vector<std::pair<MapObject*, int>> LaunchRecorder::Launches() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return launches_;
}

BeepCounter::BeepCounter() : shared_(std::make_shared<std::atomic<int>>(0)), count_(*shared_) {
  // The observer holds its own share of the counter, so a beep that comes late still has a valid
  // number to raise.
  std::shared_ptr<std::atomic<int>> shared = shared_;
  OnUi([shared] {
    SetBeepObserverForTesting([shared](unsigned hertz, unsigned ms) {
      EXPECT_EQ(hertz, 440u);
      EXPECT_EQ(ms, 100u);
      ++*shared;
    });
    return 0;
  });
}

BeepCounter::~BeepCounter() {
  OnUi([] {
    // Clears the observer and does not bring back an earlier one, so two counters must not
    // overlap.
    SetBeepObserverForTesting(nullptr);
    return 0;
  });
}

// ---------------------------------------------------------------------------

void ShowEveryType(SITE& site) { site.DisplayFilter.Options[0] |= 0x01; }

// Starting from 0x11, the first byte becomes 0xC1: bit 0x10 goes, 0xC0 comes and the rest stays.
// The second byte gains 0x1F.
void ShowLinks(SITE& site) {
  // Child links not fixed; those within the site and between sites go on
  // to the target type test, which every type passes.
  site.DisplayFilter.Options[0] = static_cast<uint8_t>((site.DisplayFilter.Options[0] & ~0x10) | 0xC0);
  site.DisplayFilter.Options[1] |= 0x10 | 0x0F;
}

// Sets 0xE0, bits that ShowLinks leaves alone, so the two can be called together and in either
// order.
void ShowRoutes(SITE& site) { site.DisplayFilter.Options[1] |= 0x40 | 0x80 | 0x20; }

namespace {

void Serve(HttpTestServer& server, const std::string& path, const std::string& body,
           const std::string& type = "text/html") {
  TestRoute route;
  route.body = body;
  route.contentType = type;
  server.Route(path, route);
}

}  // namespace

// The chain from index through a, a1 and a11 to a111 gives the level tests their depth, and the
// links back to index, a and b give pages more than one way in. No route is set up for
// missing.html, and robots.txt shuts off /private/. Tests rely on these labels and links.
TreeSite::TreeSite() {
  Serve(server, "/robots.txt", "User-agent: *\nDisallow: /private/\n", "text/plain");
  Serve(server, "/index.html",
        "<html><head><title>Tree Home</title></head><body><a name=\"top\"></a>\n"
        "<a href=\"a.html\">Section A</a>\n"
        "<a href=\"b.html\">Section B</a>\n"
        "<a href=\"frames.html\">Frames</a>\n"
        "<a href=\"form.html\">Form</a>\n"
        "<a href=\"private/secret.html\">Secret</a>\n"
        "<a href=\"missing.html\">Missing</a>\n"
        "<a href=\"manual.pdf\">Manual</a>\n"
        "<applet code=\"Demo.class\" codebase=\"java/\"></applet>\n"
        "<a href=\"#top\">Top</a>\n"
        "<a href=\"slow.html\">Slow</a>\n"
        "<img src=\"logo.gif\" alt=\"Logo\">\n"
        "</body></html>\n");
  Serve(server, "/a.html",
        "<html><body><a href=\"a1.html\">A1</a> <a href=\"a2.html\">A2</a>"
        " <a href=\"index.html\">Home</a> <a href=\"b.html\">B from A</a></body></html>");
  Serve(server, "/a1.html",
        "<html><body><a href=\"a11.html\">A11</a> <a href=\"b.html\">B from A1</a></body></html>");
  Serve(server, "/a2.html", "<html><body><a href=\"index.html\">Home from A2</a></body></html>");
  Serve(server, "/a11.html", "<html><body><a href=\"a111.html\">A111</a></body></html>");
  Serve(server, "/a111.html", "<html><body>deep</body></html>");
  Serve(server, "/b.html",
        "<html><body><a href=\"b1.html\">B1</a> <a href=\"a.html\">A from B</a></body></html>");
  Serve(server, "/b1.html", "<html><body>b1</body></html>");
  Serve(server, "/frames.html",
        "<html><frameset cols=\"50%,50%\"><frame src=\"left.html\" name=\"Left\">"
        "<frame src=\"right.html\" name=\"Right\"></frameset></html>");
  Serve(server, "/left.html", "<html><body>left</body></html>");
  Serve(server, "/right.html", "<html><body>right</body></html>");
  Serve(server, "/form.html",
        "<html><body><form action=\"/cgi-bin/go.cgi\" method=\"post\"><input name=\"q\"></form>"
        "</body></html>");
  Serve(server, "/manual.pdf", "%PDF-1.1 not much", "application/pdf");
  Serve(server, "/java/Demo.class", "\xCA\xFE\xBA\xBE", "application/java");
  Serve(server, "/logo.gif", "GIF89a", "image/gif");
  Serve(server, "/slow.html", "<html><body>slow</body></html>");
  Serve(server, "/private/secret.html", "<html><body>secret</body></html>");
}

size_t TreeSite::RequestsFor(const std::string& path) const {
  size_t count = 0;
  // The whole target must match, so the same path with a query is not counted.
  for (const RecordedRequest& request : server.Requests()) count += request.target == path;
  return count;
}

void ExploreTo(SITE& site, int levels) {
  if (site.Explore(0, 0, levels, nullptr, nullptr, nullptr) != 1) return;
  // Steps until nothing is left, so the map is complete for those levels on return.
  while (site.ExploreStep(true)) {
  }
}

PAGE* PageAt(SITE& site, const std::string& url) {
  // Pages without an address or its canonical text are passed over, because a string must not be
  // compared with a null pointer. The address must match the canonical text exactly; otherwise the
  // result is null.
  for (PAGE* page : site.Pages)
    if (page->ObjectURL && page->ObjectURL->CanonicalText() && url == page->ObjectURL->CanonicalText())
      return page;
  return nullptr;
}

OwnedMap NewMapOf(const std::string& homeUrl) {
  auto site = std::make_unique<SITE>(WebSiteStart(homeUrl.c_str()));
  OwnedMap map;
  // The server pointer has to be read before the site is moved into the map, which leaves the
  // local pointer null.
  map.server.reset(site->Server);
  map.site = std::move(site);
  return map;
}

}  // namespace treetest
