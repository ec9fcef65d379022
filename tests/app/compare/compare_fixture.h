#pragma once
// What the compare and update tests share: two maps of one site (an older
// source with annotations and a newer target), stand-in views of map
// windows that record the reports their documents were given, the two
// dialogs run as the command runs them, and a timer of the test that the
// run's drain lets through.
#include <wx/dialog.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/compare/compare_view.h"
#include "control_input.h"
#include "gui_app.h"
#include "map_builder.h"

namespace comparetest {

// A map window's view: its map, its document's title, and what it was
// asked to show.
class StandInView final : public CCompareView {
 public:
  StandInView(SITE* map, const wxString& title) : map_(map), title_(title) {}
  SITE* Map() override { return map_; }
  wxString DocumentTitle() override { return title_; }
  void ShowReport(std::unique_ptr<ObjectList> list, const wxString& title) override;
  void RefreshTree() override { ++refreshes; }

  struct Report {
    wxString title;
    std::vector<std::string> urls;
  };
  std::vector<Report> reports;
  int refreshes = 0;

 private:
  SITE* map_;
  wxString title_;
};

// Two maps of http://www.example.com/: the source has pages kept, changed
// (its size) and orphaned (only in the source), annotations on the kept
// and changed pages; the target has the same pages but the orphan, and a
// new one. `extraPages` more pages under the home page of those two make
// the run long.
struct TwoMaps {
  explicit TwoMaps(int extraPages = 0);
  std::unique_ptr<MapBuilder> source;
  std::unique_ptr<MapBuilder> target;
  std::unique_ptr<MapBuilder> otherSite;  // http://www.example.org/
  std::unique_ptr<MapBuilder> twin;       // the target's twin
};

// The command's road: the Compare and Update dialog over `windows`, then
// the progress dialog, on the user-interface thread.
class CompareRun {
 public:
  explicit CompareRun(std::vector<CompareWindow> windows);
  ~CompareRun();
  wxDialog* Dialog() const { return dialog_; }
  wxWindow* Control(int id) const;
  // Waits until the command ended; answers whether the compare ran.
  bool Finish(std::chrono::milliseconds limit = std::chrono::seconds(60));

 private:
  struct State;
  std::shared_ptr<State> state_;
  wxDialog* dialog_ = nullptr;
};

// The compare progress dialog on the screen, or null.
wxDialog* ProgressDialog();

// A timer of the test on the user-interface thread that calls `tick`
// every millisecond it can.
class TestTimer {
 public:
  explicit TestTimer(std::function<void()> tick);
  ~TestTimer();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

using gui::Choose;
using gui::Tick;

}  // namespace comparetest
