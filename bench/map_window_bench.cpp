// Opening and saving a big map in the running program, on an Xvfb of its
// own (the in-process harness of the desktop tests): a generated map of
// 100,000 objects (25,000 pages eight to a parent, an image on every page,
// a first-discovery link to every object, one link within the home page),
// saved with every page open, is
// opened by File Open until its window shows every item and the program is
// idle, then saved by File Save, beside SITE::WriteMap of the same map. Each figure is the median of a few runs;
// the peak memory of the process is printed at the end.
//
//   MAP_WINDOW_BENCH_RUNS=<runs, default 5> map_window_bench
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_doc_template.h"
#include "document/save_filter.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "model/site.h"
#include "res/commands.h"
#include "scratch_folder.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace bench;

constexpr int kPages = 25000;  // and as many images, and a link to each of both

const char* Text(SITE& site, const std::string& text) { return site.Pool.Intern(text.c_str()); }

// Writes the generated map to `path`; answers its object count.
long WriteBigMap(const std::string& path) {
  const GeneratedMap map = EmptyMap("www.example.com");
  SITE& site = *map.site;
  std::vector<PAGE*> pages;
  for (int i = 0; i < kPages; ++i) {
    PAGE* parent = i ? pages[size_t(i - 1) / 8] : nullptr;
    const std::string file = i ? "section" + std::to_string(i % 37) + "/page" + std::to_string(i) + ".html"
                               : "index.html";
    PAGE* page = PAGE::Create(site,
                              NewObject(kKindPage, parent, parent ? parent->Level + 1 : 1)
                                  .Named(Text(site, "Page " + std::to_string(i)))
                                  .Noted(""),
                              UrlOf(site, file), file.c_str());
    page->Title = Text(site, "Title of page " + std::to_string(i));
    page->bInstance = 1;
    page->bDynamic = 0;
    page->bIsOpen = 1;  // every page open
    if (parent) {
      LINK* link = LINK::Create(site, *parent, *page, NewLink(kKindLinkFirstDiscovery, "", file.c_str()));
      lst_Append(&parent->Links[kLinksFirstDiscovery], link);
    }
    pages.push_back(page);
  }
  site.HomePage = pages[0];
  for (int i = 0; i < kPages; ++i) {
    PAGE* page = pages[size_t(i)];
    const std::string file = "images/picture" + std::to_string(i) + ".gif";
    IMAGE* image = IMAGE::Create(site, NewObject(kKindImage, page, page->Level + 1).Named("").Noted(""),
                                 UrlOf(site, file), ImageFacts().Alt(Text(site, "Picture " + std::to_string(i))).InLine());
    LINK* link = LINK::Create(site, *page, *image, NewLink(kKindLinkFirstDiscovery, "", file.c_str()));
    lst_Append(&page->Links[kLinksFirstDiscovery], link);
  }
  // And a link within the home page: 100,000 objects in all.
  LINK* within = LINK::Create(site, *pages[0], *pages[0], NewLink(kKindLinkWithinPage, "top", ""));
  lst_Append(pages[0]->LinksOfKind(kKindLinkWithinPage), within);
  PrepareForSave(CurrentSaveFilter());
  const int result = site.WriteMap(path.c_str(), 0, nullptr, nullptr);
  EXPECT_EQ(result, 0) << path;
  return static_cast<long>(site.Pages.count + site.Images.count + site.Links.count);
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

// Idle: an idle pass that asks for no more.
void WaitUntilIdle() {
  for (int i = 0; i < 1000 && OnUi([] { return wxTheApp->ProcessIdle(); }); ++i) {
  }
}

int Runs() {
  const char* given = std::getenv("MAP_WINDOW_BENCH_RUNS");
  const int runs = given ? std::atoi(given) : 5;
  return runs > 0 ? runs : 5;
}

TEST(MapWindowBench, OpenAndSaveABigMap) {
  ScratchFolder folder("map-window-bench");
  const std::string path = folder.Path() + "/big.vtl";
  const long objects = OnUi([&] { return WriteBigMap(path); });
  std::printf("map: %ld objects, every page open\n", objects);

  const std::string enginePath = folder.Path() + "/engine.vtl";
  std::vector<double> opens, saves, engineSaves;
  size_t items = 0;
  for (int run = 0; run < Runs(); ++run) {
    const auto start = Clock::now();
    {
      PathAnswers paths;
      paths.Queue(wxString::FromUTF8(path.c_str()));
      RunCommand(cmd::kFileOpen);
    }
    ASSERT_TRUE(UiWaitFor([] {
      CFenwoldView* view = ActiveFenwoldView();
      return view && view->GetFrame()->IsShownOnScreen();
    })) << "the map window does not show";
    OnUi([] {
      ActiveFenwoldView()->GetFrame()->Update();
      return 0;
    });
    WaitUntilIdle();
    opens.push_back(Since(start));
    items = OnUi([] { return static_cast<size_t>(ActiveFenwoldView()->Tree()->RowCount()); });

    const auto saveStart = Clock::now();
    RunCommand(cmd::kFileSave);
    WaitUntilIdle();
    saves.push_back(Since(saveStart));
    EXPECT_FALSE(OnUi([] { return ActiveFenwoldDoc()->IsModified(); }));
    // The engine's write of the same map, for scale.
    engineSaves.push_back(OnUi([&] {
      PrepareForSave(CurrentSaveFilter());
      const auto writeStart = Clock::now();
      EXPECT_EQ(ActiveFenwoldDoc()->Map()->WriteMap(enginePath.c_str(), 0, nullptr, nullptr), 0);
      return Since(writeStart);
    }));
    RunCommand(cmd::kFileClose);
    ASSERT_TRUE(UiWaitFor([] { return ActiveFenwoldDoc() == nullptr; }));
  }
  std::printf("items shown: %zu\n", items);
  std::printf("File Open until shown and idle: %.3f s (median of %zu)\n", Median(opens), opens.size());
  std::printf("File Save: %.3f s (median of %zu)\n", Median(saves), saves.size());
  std::printf("SITE::WriteMap of the same map: %.3f s (median of %zu)\n", Median(engineSaves),
              engineSaves.size());
  std::printf("peak memory: %.1f MiB\n", static_cast<double>(PeakKiB()) / 1024.0);
}

}  // namespace
