/*
 * Builds the site maps for the compare tests and drives the command's dialogs from the test
 * thread. TwoMaps supplies the sites and StandInView records the reports made from them.
 * CompareRun posts the command to the user-interface thread, waits for its dialog, and learns of
 * the end through a State both threads share. Window access by CompareRun and TestTimer goes
 * through gui helpers such as OnUi.
 */
#include "compare_fixture.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "dialogs/compare/compare_command.h"
#include "dialogs/compare/compare_progress_dlg.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "frame/main_frame.h"

namespace comparetest {

using gui::OnUi;

// The list is freed when the call returns, so the report keeps text. A node that is no document,
// or has no URL, still adds "?", which keeps one entry per node in list order.
void StandInView::ShowReport(std::unique_ptr<ObjectList> list, const wxString& title) {
  Report report{title, {}};
  for (lst_Node<MapObject>* node : *list) {
    DocumentObject* object = AsDocument(node->data);
    report.urls.push_back(object && object->ObjectURL ? object->ObjectURL->CanonicalText() : "?");
  }
  reports.push_back(report);
}

namespace {

PAGE* Under(MapBuilder& map, PAGE* home, const std::string& file, const char* title) {
  PAGE* page = map.Child(file.c_str(), home);
  page->Title = map.site->Pool.Intern(title);
  page->bInstance = 1;
  return page;
}

}  // namespace

TwoMaps::TwoMaps(int extraPages)
    : source(std::make_unique<MapBuilder>("http://www.example.com/index.html")),
      target(std::make_unique<MapBuilder>("http://www.example.com/index.html")),
      otherSite(std::make_unique<MapBuilder>("http://www.example.org/index.html")),
      twin(std::make_unique<MapBuilder>("http://www.example.com/index.html")) {
  for (MapBuilder* map : {source.get(), target.get(), otherSite.get(), twin.get()}) {
    PAGE* home = map->Page("index.html");
    home->bInstance = 1;
    map->site->HomePage = home;
    StringPool& pool = map->site->Pool;
    PAGE* kept = Under(*map, home, "kept.html", "Kept");
    const bool isSource = map == source.get();
    PAGE* changed = Under(*map, home, "changed.html", isSource ? "Old title" : "New title");
    changed->PageSize = isSource ? 100 : 200;
    Under(*map, home, isSource ? "orphan.html" : "new.html", "Either");
    if (isSource) {
      kept->Name = pool.Intern("Kept page");
      kept->PrivateNotes = pool.Intern("abc");
      changed->Name = pool.Intern("Old title");
    }
    // The twin gets no extra pages, so its pages match the target's only when extraPages is 0.
    if (map == source.get() || map == target.get()) {
      for (int i = 0; i < extraPages; ++i)
        Under(*map, home, "p" + std::to_string(i) + ".html", "More");
    }
  }
  source->site->CreationTime = 851515200;  // 25 December 1996, 12:00 UTC
  target->site->CreationTime = -1;         // not known
}

struct CompareRun::State {
  std::atomic<bool> done{false};
  bool ran = false;
};

CompareRun::CompareRun(std::vector<CompareWindow> windows) : state_(std::make_shared<State>()) {
  // The posted call holds its own reference, so the state outlives this object if need be. It sets
  // ran before the atomic done, so whoever sees done may read ran.
  std::shared_ptr<State> state = state_;
  gui::Post([state, windows] {
    state->ran = RunCompareAndUpdate(TheMainFrame(), windows);
    state->done = true;
  });
  EXPECT_TRUE(gui::UiWaitFor([this] {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<CCompareUpdateDlg*>(window); dialog && dialog->IsShownOnScreen())
        dialog_ = dialog;
    return dialog_ != nullptr;
  })) << "the Compare and Update dialog did not open";
}

CompareRun::~CompareRun() {
  if (state_->done || !dialog_) return;
  OnUi([this] {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<CCompareUpdateDlg*>(window); dialog && dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
    return 0;
  });
  // EndModal only lets the modal loop return; the command still has to unwind before the test
  // moves on.
  WaitFor([this] { return state_->done.load(); });
}

wxWindow* CompareRun::Control(int id) const {
  return OnUi([this, id] { return dialog_->FindWindow(id); });
}

bool CompareRun::Finish(std::chrono::milliseconds limit) {
  EXPECT_TRUE(WaitFor([this] { return state_->done.load(); }, limit)) << "the command did not end";
  return state_->ran;
}

wxDialog* ProgressDialog() {
  // Walks the window list without OnUi, so the caller must already be on the user-interface
  // thread.
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<CCompareProgressDlg*>(window); dialog && dialog->IsShown())
      return dialog;
  return nullptr;
}

struct TestTimer::Impl {
  wxTimer timer;
  std::function<void()> tick;
};

TestTimer::TestTimer(std::function<void()> tick) : impl_(std::make_unique<Impl>()) {
  impl_->tick = std::move(tick);
  OnUi([this] {
    impl_->timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { impl_->tick(); });
    impl_->timer.Start(1);
    return 0;
  });
}

TestTimer::~TestTimer() {
  // Stops the ticks before impl_, which holds the callback, is destroyed.
  OnUi([this] {
    impl_->timer.Stop();
    return 0;
  });
}

}  // namespace comparetest
