// Speed of the map tree window on generated maps, on an Xvfb of its own:
//  - expanding a page of 10,000 children, until the window has drawn it;
//  - RefreshTree of a shown tree of 50,000 items, unchanged, and after 1%
//    of its objects were hidden (and shown again).
// Each figure is the median of a few runs; the peak memory of the process
// is printed at the end.
//
//   tree_bench [children, default 10000] [items, default 50000]
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_display.h"
#include "bench_support.h"
#include "model/site.h"
#include "tree/map_tree_ctrl.h"
#include "x_server.h"

namespace {

using namespace bench;

// The tree starts from the home page, so the site must have one: the pointer is read here without
// a test.
CNodeItemRecord RootRecord(SITE& site) {
  CNodeItemRecord record;
  record.Object = site.HomePage;
  record.bExpandable = 1;
  record.bOpen = site.HomePage->bIsOpen;
  return record;
}

// Handles every pending event, then waits for the window's next paint.
void DrawnNow(CMapTreeCtrl& tree) {
  // The count is taken before Refresh, so any paint from here on ends the wait. Refresh only marks
  // the window as needing a paint; without it an unchanged tree might never draw, and the loop
  // would use up its 2000 rounds.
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
  return Since(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int children = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int items = argc > 2 ? std::atoi(argv[2]) : 50000;
  // The display has to be in place before the toolkit starts, since the toolkit connects to it
  // while initialising.
  PrivateXServer server;
  if (!UseXServer(server)) return 1;
  if (!StartToolkit(new BenchApp, argv[0], "wx could not start")) return 1;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    QuietView view;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree bench", wxPoint(0, 0), wxSize(900, 800));
    auto* tree = new CMapTreeCtrl(&view);
    tree->Create(frame, wxPoint(0, 0), wxSize(0, 0), 0, 0, 1);
    tree->Initialize();
    frame->Show();
    // The tree was created with no size; the frame's layout gives it one as events are handled, in
    // at most 50 rounds.
    for (int i = 0; i < 50 && tree->GetClientSize().y < 100; ++i) wxTheApp->Yield(true);
    std::printf("map tree on %s, window %dx%d\n", server.Display().c_str(), tree->GetClientSize().x,
                tree->GetClientSize().y);

    {
      GeneratedMap flat = MakeMap("www.example.com", children, 0);
      tree->SetRoot(RootRecord(*flat.site));
      DrawnNow(*tree);
      std::vector<double> runs;
      for (int run = 0; run < 5; ++run) {
        const NodeItem top = tree->GetRootItem();
        // Collapsing and drawing stay outside the timing, so each run starts from a closed page
        // already on the screen.
        tree->CollapseItem(top);
        DrawnNow(*tree);
        runs.push_back(Seconds([&] {
          tree->FillChildren(top, 1);
          DrawnNow(*tree);
        }));
      }
      std::printf("expanding a page of %d children, until drawn: %.3f s (median of %zu; best %.3f s)\n",
                  tree->RowCount() - 1, Median(runs), runs.size(), *std::min_element(runs.begin(), runs.end()));
      // The tree's root record points into this map, which is destroyed at the end of the block,
      // so the tree is emptied first.
      tree->DeleteAllItems();
    }

    {
      const int sections = 50;
      // Leaves per section, rounded up: 50,000 items give (50000 - 50 - 1 + 49) / 50 = 999, so 1 +
      // 50 + 50 * 999 = 50,001 items. Small sizes still get one leaf each.
      GeneratedMap deep = MakeMap("www.example.com", sections,
                                  std::max(1, (items - sections - 1 + sections - 1) / sections));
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
        // A shuffled copy cut to a hundredth picks distinct pages: 499 of 49,950 leaves. With
        // fewer than 100 leaves none is hidden.
        std::vector<PAGE*> chosen = deep.leaves;
        std::shuffle(chosen.begin(), chosen.end(), random);
        chosen.resize(chosen.size() / 100);
        for (PAGE* page : chosen) page->bVisible = 0;
        hidden.push_back(Seconds([&] {
          tree->RefreshTree();
          DrawnNow(*tree);
        }));
        const int rowsHidden = tree->RowCount();
        // Showing the same pages again also restores the full tree, which the next run's unchanged
        // refresh relies on.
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
    // Destroy only queues the frame for deletion; the Yield lets that happen while the view and
    // the event loop still exist.
    frame->Destroy();
    wxTheApp->Yield(true);
  }
  // The cleanup deletes the application object, so OnExit has to come before it.
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
