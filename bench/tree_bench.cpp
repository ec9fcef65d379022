// Speed of the map tree window on generated maps, on an Xvfb of its own:
//  - expanding a page of 10,000 children, until the window has drawn it;
//  - RefreshTree of a shown tree of 50,000 items, unchanged, and after 1%
//    of its objects were hidden (and shown again).
// Each figure is the median of a few runs; the peak memory of the process
// is printed at the end.
//
//   tree_bench [children, default 10000] [items, default 50000]
#include <sys/resource.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/site.h"
#include "tree/map_tree_ctrl.h"
#include "x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// A view that is told nothing.
class QuietView final : public CMapTreeView {
 public:
  void BroadcastSelection(MapObject*, void*) override {}
  void SetCurrentLink(LINK*) override {}
  MapObject* CurrentObject() const override { return nullptr; }
  void UpdateLinkedDocument(int, MapObject*) override {}
  void SetDocumentTitle(const wxString&) override {}
};

struct GeneratedMap {
  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
  std::vector<PAGE*> leaves;
};

std::unique_ptr<CObjectUrl> Url(SITE& site, const std::string& address) {
  auto url = std::make_unique<CObjectUrl>(site.UrlTable.get());
  url->Parse(address.c_str(), site.ObjectURL.get(), nullptr);
  return url;
}

PAGE* AddPage(SITE& site, PAGE* parent, const std::string& address) {
  PAGE* page = PAGE::Create(
      site,
      NewObject(kKindPage, parent, parent ? parent->Level + 1 : 1).Named("").Noted(address.c_str()),
      Url(site, address));
  page->bDynamic = 0;
  if (parent) {
    LINK* link = LINK::Create(site, *parent, *page,
                              NewLink(kKindLinkFirstDiscovery, address.c_str(), address.c_str())
                                  .TargetKind(page->ObjectType));
    lst_Append(&parent->Links[kLinksFirstDiscovery], link);
  }
  return page;
}

// A home page with `sections` children of `perSection` children each.
GeneratedMap MakeMap(int sections, int perSection) {
  GeneratedMap m;
  const uint8_t address[4] = {192, 0, 2, 7};
  m.server = std::make_unique<SERVER>(SERVER::Start()
                                          .Host("www.example.com")
                                          .Noted("")
                                          .Address(address)
                                          .Root("/")
                                          .HomeFile("index.html"));
  m.site = std::make_unique<SITE>();
  SITE& site = *m.site;
  site.Init(MapStart().Named("Example").Noted("").SiteRoot("http://www.example.com/"));
  site.Server = m.server.get();
  auto own = std::make_unique<CObjectUrl>();
  own->Parse("http://www.example.com/index.html", nullptr, nullptr);
  site.SetObjectUrl(std::move(own));
  PAGE* home = AddPage(site, nullptr, "http://www.example.com/index.html");
  site.HomePage = home;
  for (int s = 0; s < sections; ++s) {
    PAGE* section = perSection ? AddPage(site, home, "section" + std::to_string(s) + "/index.html") : nullptr;
    if (!perSection) m.leaves.push_back(AddPage(site, home, "page" + std::to_string(s) + ".html"));
    for (int p = 0; p < perSection; ++p)
      m.leaves.push_back(AddPage(site, section, "section" + std::to_string(s) + "/page" + std::to_string(p) + ".html"));
  }
  return m;
}

CNodeItemRecord RootRecord(SITE& site) {
  CNodeItemRecord record;
  record.Object = site.HomePage;
  record.bExpandable = 1;
  record.bOpen = site.HomePage->bIsOpen;
  return record;
}

// Handles every pending event, then waits for the window's next paint.
void DrawnNow(CMapTreeCtrl& tree) {
  const uint64_t paints = tree.PaintCount();
  tree.Refresh();
  for (int i = 0; i < 2000 && tree.PaintCount() == paints; ++i) {
    tree.Update();
    wxTheApp->Yield(true);
  }
}

template <class F>
double Seconds(F f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const int children = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int items = argc > 2 ? std::atoi(argv[2]) : 50000;
  PrivateXServer server;
  if (!server.Running()) {
    std::fprintf(stderr, "Xvfb could not be started\n");
    return 1;
  }
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);
  wxApp::SetInstance(new BenchApp);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "wx could not start\n");
    return 1;
  }
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    QuietView view;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree bench", wxPoint(0, 0), wxSize(900, 800));
    auto* tree = new CMapTreeCtrl(&view);
    tree->Create(frame, wxPoint(0, 0), wxSize(0, 0), 0, 0, 1);
    tree->Initialize();
    frame->Show();
    for (int i = 0; i < 50 && tree->GetClientSize().y < 100; ++i) wxTheApp->Yield(true);
    std::printf("map tree on %s, window %dx%d\n", server.Display().c_str(), tree->GetClientSize().x,
                tree->GetClientSize().y);

    {
      GeneratedMap flat = MakeMap(children, 0);
      tree->SetRoot(RootRecord(*flat.site));
      DrawnNow(*tree);
      std::vector<double> runs;
      for (int run = 0; run < 5; ++run) {
        const NodeItem top = tree->GetRootItem();
        tree->CollapseItem(top);
        DrawnNow(*tree);
        runs.push_back(Seconds([&] {
          tree->FillChildren(top, 1);
          DrawnNow(*tree);
        }));
      }
      std::printf("expanding a page of %d children, until drawn: %.3f s (median of %zu; best %.3f s)\n",
                  tree->RowCount() - 1, Median(runs), runs.size(), *std::min_element(runs.begin(), runs.end()));
      tree->DeleteAllItems();
    }

    {
      const int sections = 50;
      GeneratedMap deep = MakeMap(sections, std::max(1, (items - sections - 1 + sections - 1) / sections));
      tree->SetRoot(RootRecord(*deep.site));
      const double shown = Seconds([&] {
        tree->ExpandToLevel(0);
        DrawnNow(*tree);
      });
      std::printf("showing %d items (ExpandToLevel of every level), until drawn: %.3f s\n", tree->RowCount(), shown);
      std::vector<double> unchanged, hidden, back;
      std::mt19937 random(11);
      for (int run = 0; run < 3; ++run) {
        unchanged.push_back(Seconds([&] {
          tree->RefreshTree();
          DrawnNow(*tree);
        }));
        std::vector<PAGE*> chosen = deep.leaves;
        std::shuffle(chosen.begin(), chosen.end(), random);
        chosen.resize(chosen.size() / 100);
        for (PAGE* page : chosen) page->bVisible = 0;
        hidden.push_back(Seconds([&] {
          tree->RefreshTree();
          DrawnNow(*tree);
        }));
        const int rowsHidden = tree->RowCount();
        for (PAGE* page : chosen) page->bVisible = 1;
        back.push_back(Seconds([&] {
          tree->RefreshTree();
          DrawnNow(*tree);
        }));
        if (run == 0)
          std::printf("  %zu objects hidden: %d rows, shown again: %d rows\n", chosen.size(), rowsHidden,
                      tree->RowCount());
      }
      std::printf("RefreshTree of %d items, unchanged: %.3f s (median of %zu)\n", tree->RowCount(),
                  Median(unchanged), unchanged.size());
      std::printf("RefreshTree after 1%% of the objects were hidden: %.3f s\n", Median(hidden));
      std::printf("RefreshTree after they were shown again: %.3f s\n", Median(back));
      tree->DeleteAllItems();
    }
    std::printf("peak memory: %.1f MiB\n", PeakKiB() / 1024.0);
    frame->Destroy();
    wxTheApp->Yield(true);
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
