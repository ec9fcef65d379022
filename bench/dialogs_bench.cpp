// What the search and compare windows add to the engine's time, in the
// running program on an Xvfb of its own:
//  - Search: from the Search button (OK of the Search dialog) to the
//    results window shown, on a generated map of 100,000 pages, beside
//    CSearchQuery::Search alone collecting the same hits;
//  - Compare and Update: from OK of its dialog to the end of the progress
//    dialog with the reports shown, on two maps of 50,000 pages (every 20th
//    changed), beside SITE::Compare alone making the same lists.
// Each figure is the median of five runs.
//
//   dialogs_bench [search objects, default 100000] [compare objects, default 50000]
#include <stdlib.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_display.h"
#include "bench_support.h"
#include "core/fenwold_app.h"
#include "dialogs/compare/compare_progress_dlg.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "dialogs/search/search_criterion_row.h"
#include "dialogs/search/search_dlg.h"
#include "document/fenwold_doc.h"
#include "frame/main_frame.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "search/search_query.h"
#include "x_server.h"

namespace {

using namespace bench;

// A page of the generated map as fetched: found, with its size.
PAGE* AddFetchedPage(SITE& site, PAGE* parent, const std::string& address, uint32_t size) {
  PAGE* page = AddPage(site, parent, address);
  page->bInstance = 1;
  if (page->ObjectURL) page->ObjectURL->size = size;
  return page;
}

// A home page with sections of 1,000 pages; `newer` changes the size of
// every 20th page.
GeneratedMap MakeMap(int pages, bool newer) {
  GeneratedMap m = EmptyMap("www.example.com");
  SITE& site = *m.site;
  PAGE* home = AddFetchedPage(site, nullptr, "http://www.example.com/index.html", 1000);
  site.HomePage = home;
  PAGE* section = nullptr;
  for (int i = 1; i < pages; ++i) {
    const uint32_t size = newer && i % 20 == 0 ? 2000 : 1000;
    if (i % 1000 == 1) {
      section = AddFetchedPage(site, home, "s" + std::to_string(i) + "/index.html", size);
    } else {
      AddFetchedPage(site, section, "s" + std::to_string(i / 1000) + "/p" + std::to_string(i) + ".html", size);
    }
  }
  return m;
}

void RunCommand(int command) {
  wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
  event.SetEventObject(TheMainFrame());
  TheMainFrame()->ProcessWindowEvent(event);
}

void Drain() {
  for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
}

// Answers the dialog of class T, when it shows, by `press` (which presses
// OK) from its own modal loop, noting when.
template <class T>
class AutoAnswer final : public wxModalDialogHook {
 public:
  explicit AutoAnswer(std::function<void(T&)> press) : press_(std::move(press)) { Register(); }
  ~AutoAnswer() override { Unregister(); }
  int Enter(wxDialog* dialog) override {
    if (auto* wanted = dynamic_cast<T*>(dialog)) {
      entered = Clock::now();
      wanted->CallAfter([this, wanted] {
        pressed = Clock::now();
        press_(*wanted);
      });
    }
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    if (dynamic_cast<T*>(dialog)) closed = Clock::now();
  }
  Clock::time_point entered;
  Clock::time_point pressed;
  Clock::time_point closed;

 private:
  std::function<void(T&)> press_;
};

void Press(wxWindow& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

void Choose(wxWindow& dialog, int id, const wxString& text) {
  auto* choice = static_cast<wxChoice*>(dialog.FindWindow(id));
  const int index = choice->FindString(text, true);
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->ProcessWindowEvent(event);
}

void Tick(wxWindow& dialog, int id, bool on) {
  auto* box = static_cast<wxCheckBox*>(dialog.FindWindow(id));
  box->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, id);
  event.SetEventObject(box);
  event.SetInt(on);
  box->ProcessWindowEvent(event);
}

uint32_t Collect(CSearchQuery* query) {
  if (query->CurrentHit) lst_Append(static_cast<ObjectList*>(query->Context), query->CurrentHit);
  return 0;
}

void BenchSearch(int objects) {
  GeneratedMap map = MakeMap(objects, false);
  SITE* site = map.site.get();
  CFenwoldDoc* doc = gui::NewMapWindow(std::move(map.server), std::move(map.site), "search bench");
  if (!doc) return;
  Drain();

  std::vector<double> engine, dialog, searching;
  size_t hits = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    ObjectList found;
    CSearchQuery query(&Collect, &found);
    query.AddCriterion(MakeDefaultCriterion());
    query.Search(*site, kScopeEntireMap, nullptr);
    engine.push_back(Since(start));
    hits = found.count;
  }
  for (int run = 0; run < 5; ++run) {
    ForgetRememberedSearch();
    AutoAnswer<CSearchDlg> answer([](CSearchDlg& d) { Press(d, wxID_OK); });
    RunCommand(cmd::kSearch);  // returns once the results window shows the hits
    TheMainFrame()->Update();
    dialog.push_back(Since(answer.pressed));
    searching.push_back(std::chrono::duration<double>(answer.closed - answer.pressed).count());
  }
  const double e = Median(engine), d = Median(dialog), s = Median(searching);
  std::printf("search, %d pages, %zu hits: CSearchQuery::Search %.3f s; Search button to results window %.3f s (+%.1f%%), of which the Search and Searching dialogs %.3f s (+%.1f%%)\n",
              objects, hits, e, d, 100.0 * (d - e) / e, s, 100.0 * (s - e) / e);
}

void BenchCompare(int objects) {
  GeneratedMap older = MakeMap(objects, false);
  GeneratedMap newer = MakeMap(objects, true);
  SITE* source = older.site.get();
  SITE* target = newer.site.get();
  std::vector<double> engine, dialog, progress;
  size_t changed = 0;
  for (int run = 0; run < 5; ++run) {
    ObjectList added, changedList, orphans;
    CompareOptions options;
    options.Lists(&added, &changedList, &orphans);
    const auto start = Clock::now();
    target->Compare(*source, options, nullptr, nullptr);
    engine.push_back(Since(start));
    changed = changedList.count;
  }
  CFenwoldDoc* sourceDoc = gui::NewMapWindow(std::move(older.server), std::move(older.site), "old");
  CFenwoldDoc* targetDoc = gui::NewMapWindow(std::move(newer.server), std::move(newer.site), "new");
  if (!sourceDoc || !targetDoc) return;
  Drain();
  for (int run = 0; run < 5; ++run) {
    AutoAnswer<CCompareUpdateDlg> answer([](CCompareUpdateDlg& d) {
      Choose(d, CCompareUpdateDlg::kSource, "old");
      Choose(d, CCompareUpdateDlg::kTarget, "new");
      Tick(d, CCompareUpdateDlg::kReportChanged, true);
      Tick(d, CCompareUpdateDlg::kReportOrphaned, true);
      Tick(d, CCompareUpdateDlg::kUpdate, false);
      Press(d, wxID_OK);
    });
    AutoAnswer<CCompareProgressDlg> progressRun([](CCompareProgressDlg&) {});
    RunCommand(cmd::kCompareUpdate);  // returns once the reports show
    TheMainFrame()->Update();
    dialog.push_back(Since(answer.pressed));
    progress.push_back(std::chrono::duration<double>(progressRun.closed - answer.pressed).count());
  }
  const double e = Median(engine), d = Median(dialog), p = Median(progress);
  std::printf("compare, 2 x %d pages, %zu changed: SITE::Compare %.3f s; OK to reports shown %.3f s (+%.1f%%), of which OK to the progress dialog's end (reports made) %.3f s (+%.1f%%)\n",
              objects, changed, e, d, 100.0 * (d - e) / e, p, 100.0 * (p - e) / e);
}

}  // namespace

int main(int argc, char** argv) {
  const int searchObjects = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int compareObjects = argc > 2 ? std::atoi(argv[2]) : 50000;
  PrivateXServer server;
  if (!UseXServer(server)) return 1;
  // The program's settings go to a folder of this run.
  char home[] = "/tmp/orvale-bench-XXXXXX";
  if (!::mkdtemp(home)) return 1;
  ::setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);

  auto* application = new CFenwoldApp(0);
  if (!StartToolkit(application, argv[0], "the program did not start")) return 1;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    Drain();
    BenchSearch(searchObjects);
    BenchCompare(compareObjects);
    if (CMainFrame* frame = TheMainFrame()) {
      gui::CloseEveryMapWindow();
      frame->Destroy();
    }
    Drain();
  }
  application->OnExit();
  wxEntryCleanup();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return 0;
}
