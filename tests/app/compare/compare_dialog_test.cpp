// Compare and update as its user meets it, over stand-in map windows: the
// choice of the two maps with their facts, the checks of OK and their
// messages, the run's captions, the reports and which document gets each,
// the annotations carried over, Cancel, Escape and the close box part way,
// and closes refused while the engine walks both maps.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "compare_fixture.h"
#include "dialogs/compare/compare_progress_dlg.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "dialogs/common/message_box.h"
#include "frame/main_frame.h"
#include "x_server.h"

namespace {

using namespace gui;
using namespace comparetest;

// The views hold plain pointers to sites that maps owns, so maps must outlive them. Tests rely on
// the order of views: 0 is the old map, 1 the new one, 2 another site, 3 a results window over the
// old map and 4 the twin.
class CompareAndUpdate : public ::testing::Test {
 protected:
  void SetUp() override { Make(0); }
  void TearDown() override {
    // The views go before the sites they point to, and both are released inside OnUi, where Make
    // also created them.
    OnUi([this] {
      views.clear();
      maps.reset();
      return 0;
    });
  }
  void Make(int extraPages) {
    // The time zone is fixed to UTC so that the creation date shown by the dialog, 12/25/96, does
    // not depend on the machine running the test.
    OnUi([this, extraPages] {
      ::setenv("TZ", "UTC", 1);
      ::tzset();
      // Assigning maps destroys the previous TwoMaps, so views that still point into it have to go
      // first.
      views.clear();
      maps = std::make_unique<TwoMaps>(extraPages);
      views.push_back(std::make_unique<StandInView>(maps->source->site.get(), "old map"));
      views.push_back(std::make_unique<StandInView>(maps->target->site.get(), "new map"));
      views.push_back(std::make_unique<StandInView>(maps->otherSite->site.get(), "other site"));
      views.push_back(std::make_unique<StandInView>(maps->source->site.get(), "results"));
      views.push_back(std::make_unique<StandInView>(maps->twin->site.get(), "twin"));
      return 0;
    });
  }
  // The old map is listed before the new one on purpose of the sorting check: the dialog must show
  // them the other way round. The last member marks a results window. The twin is left out here
  // and added by the one test that needs it.
  std::vector<CompareWindow> Windows() {
    return {{"www.example.com (old)", views[0].get(), false},
            {"www.example.com (new)", views[1].get(), false},
            {"www.example.org", views[2].get(), false},
            {"www.example.com (old) - Search Results", views[3].get(), true}};
  }
  StandInView& Source() { return *views[0]; }
  StandInView& Target() { return *views[1]; }
  wxString Text(CompareRun& run, int id) {
    return OnUi([&] { return static_cast<wxStaticText*>(run.Control(id))->GetLabel(); });
  }
  // Source, target and the three check boxes as the user sets them.
  void Choices(CompareRun& run, const wxString& source, const wxString& target, bool changed,
               bool orphaned, bool update) {
    Choose(run.Control(CCompareUpdateDlg::kSource), source.utf8_string());
    Choose(run.Control(CCompareUpdateDlg::kTarget), target.utf8_string());
    // All three boxes are set each time, whether on or off, so nothing remains from the dialog's
    // defaults or from an earlier case.
    Tick(run.Control(CCompareUpdateDlg::kReportChanged), changed);
    Tick(run.Control(CCompareUpdateDlg::kReportOrphaned), orphaned);
    Tick(run.Control(CCompareUpdateDlg::kUpdate), update);
  }

  std::unique_ptr<TwoMaps> maps;
  std::vector<std::unique_ptr<StandInView>> views;
};

TEST_F(CompareAndUpdate, OffersTheMapWindowsWithTheirFactsAndOkOnlyForTwo) {
  CompareRun run(Windows());
  Screenshot(run.Dialog(), "opened");
  const auto entries = OnUi([&] {
    auto* source = static_cast<wxChoice*>(run.Control(CCompareUpdateDlg::kSource));
    std::vector<wxString> texts;
    for (unsigned i = 0; i < source->GetCount(); ++i) texts.push_back(source->GetString(i));
    return texts;
  });
  EXPECT_EQ(entries, (std::vector<wxString>{"www.example.com (new)", "www.example.com (old)",
                                            "www.example.org"}))
      << "sorted, results windows left out";
  for (int id : {CCompareUpdateDlg::kSourceDate, CCompareUpdateDlg::kSourcePages,
                 CCompareUpdateDlg::kTargetLinks})
    EXPECT_EQ(Text(run, id), "") << "\"unknown\" is replaced by an empty text";
  // OK is checked at three points: with nothing chosen, with a source only, and with both maps. It
  // becomes enabled only at the last.
  EXPECT_FALSE(OnUi([&] { return run.Control(wxID_OK)->IsEnabled(); }));
  EXPECT_TRUE(OnUi([&] {
    return static_cast<wxCheckBox*>(run.Control(CCompareUpdateDlg::kReportChanged))->GetValue();
  })) << "changed and new objects are reported by default";

  Choose(run.Control(CCompareUpdateDlg::kSource), "www.example.com (old)");
  EXPECT_EQ(Text(run, CCompareUpdateDlg::kSourceDate), "12/25/96");
  // TwoMaps has 4 pages of its own on each side, and Make(0) adds none to them.
  EXPECT_EQ(Text(run, CCompareUpdateDlg::kSourcePages), "4");
  EXPECT_EQ(Text(run, CCompareUpdateDlg::kSourceLinks), "3");
  EXPECT_FALSE(OnUi([&] { return run.Control(wxID_OK)->IsEnabled(); }));
  Choose(run.Control(CCompareUpdateDlg::kTarget), "www.example.com (new)");
  // The target's date stays empty even after the choice, while its page count appears, so an empty
  // date here is no sign that the choice was missed.
  EXPECT_EQ(Text(run, CCompareUpdateDlg::kTargetDate), "") << "an unknown creation time";
  EXPECT_EQ(Text(run, CCompareUpdateDlg::kTargetPages), "4");
  EXPECT_TRUE(OnUi([&] { return run.Control(wxID_OK)->IsEnabled(); }));
  Screenshot(run.Dialog(), "chosen");
  PressKey(WXK_ESCAPE);
  // Finish gives false when the dialog was left without a run, and true after OK has started one,
  // even if that run was stopped part way.
  EXPECT_FALSE(run.Finish());
  EXPECT_TRUE(Source().reports.empty());
}

TEST_F(CompareAndUpdate, OkRefusesWithItsMessagesInTheirOrder) {
  // The cases overlap so that the message tells which check came first. The first has another site
  // and no options, the second the same map twice and no options, and the third lacks only the
  // options.
  const struct {
    const char* source;
    const char* target;
    bool changed, orphaned, update;
    const char* message;
    long icon;
  } cases[] = {
      // Another site is refused first, even with the same window or nothing to do.
      {"www.example.com (old)", "www.example.org", false, false, false,
       "The specified maps are not of the same site\nand cannot be compared or updated.",
       wxICON_INFORMATION},
      {"www.example.com (old)", "www.example.com (old)", false, false, false,
       "The selected Source and Target maps are the same. Please verify the selected maps and "
       "try again.",
       wxICON_INFORMATION},
      {"www.example.com (old)", "www.example.com (new)", false, false, false,
       "No Compare or Update selections have been made. Please select the appropriate options "
       "and try again.",
       wxICON_INFORMATION},
  };
  CompareRun run(Windows());
  // One object collects the boxes of all cases, so the number seen grows by one per case. For the
  // second case, &c - cases is 1 and the wait is for 2 boxes.
  MessageBoxAnswers boxes;
  for (const auto& c : cases) {
    Choices(run, c.source, c.target, c.changed, c.orphaned, c.update);
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return boxes.SeenBoxes().size() == size_t(&c - cases + 1); }));
    const auto seen = boxes.SeenBoxes().back();
    EXPECT_EQ(seen.message, c.message);
    EXPECT_EQ(seen.caption, OnUi([] { return ProgramTitle(); }));
    EXPECT_TRUE(seen.style & c.icon) << c.message;
    EXPECT_TRUE(OnUi([&] { return run.Dialog()->IsShown(); })) << "the dialog stays";
  }
  PressKey(WXK_ESCAPE);
  EXPECT_FALSE(run.Finish());
}

TEST_F(CompareAndUpdate, ReportsGoToTheirDocumentsAndAnnotationsAreCarriedOver) {
  CompareRun run(Windows());
  Choices(run, "www.example.com (old)", "www.example.com (new)", true, true, true);
  Click(run.Control(wxID_OK));
  EXPECT_TRUE(run.Finish());
  // Changed and new objects exist in the target map, so that document gets their report; orphans
  // exist only in the source map, so their report goes there.
  ASSERT_EQ(Target().reports.size(), 1u);
  EXPECT_EQ(Target().reports[0].title, "Changed and New Objects");
  EXPECT_EQ(Target().reports[0].urls,
            (std::vector<std::string>{"http://www.example.com/changed.html",
                                      "http://www.example.com/new.html"}))
      << "changed objects first, then new ones";
  ASSERT_EQ(Source().reports.size(), 1u);
  EXPECT_EQ(Source().reports[0].title, "Orphaned Objects");
  EXPECT_EQ(Source().reports[0].urls,
            (std::vector<std::string>{"http://www.example.com/orphan.html"}));
  // The annotations are written into the target map alone, so only its view has to be refreshed.
  EXPECT_EQ(Target().refreshes, 1);
  EXPECT_EQ(Source().refreshes, 0);
  OnUi([&] {
    SITE& target = *maps->target->site;
    // Pages are reached by their place in the list: the kept page is second and the changed page
    // third. A change to the order in which TwoMaps adds its pages breaks these checks.
    PAGE* kept = target.Pages.head->next ? static_cast<PAGE*>(target.Pages.head->next) : nullptr;
    EXPECT_STREQ(kept ? kept->Name : nullptr, "Kept page");
    const std::string notes = kept && kept->PrivateNotes ? kept->PrivateNotes : "";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Whatever follows "Object Updated - " is left unchecked.
    EXPECT_EQ(notes.rfind("abc\r\nObject Updated - ", 0), 0u) << notes;
    PAGE* changed = static_cast<PAGE*>(kept->next);
    EXPECT_STREQ(changed->Name, "New title") << "a name that was the old title follows the title";
    EXPECT_TRUE(target.bModified);
    return 0;
  });
}

TEST_F(CompareAndUpdate, NothingChangedNewOrOrphanedOpensNoResultsWindow) {
  std::vector<CompareWindow> windows = Windows();
  // The twin is the source here. It has a title of its own because Choices picks the maps by their
  // titles.
  windows.push_back({"www.example.com (twin)", views[4].get(), false});
  CompareRun run(windows);
  Choices(run, "www.example.com (twin)", "www.example.com (new)", true, true, false);
  Click(run.Control(wxID_OK));
  EXPECT_TRUE(run.Finish());
  EXPECT_TRUE(Target().reports.empty());
  EXPECT_TRUE(views[4]->reports.empty());
  // The target's view is refreshed even though no update was asked for and no report was made.
  EXPECT_EQ(Target().refreshes, 1);
}

// Whether the run shows it is past the few pages that differ (its first
// drain may come before it walked any, when indexing both maps took long).
bool PastTheFirstPages(wxDialog* progress) {
  // The source name stays empty until the run starts, and until then the gauge says nothing about
  // the walk.
  if (progress->FindWindow(CCompareProgressDlg::kSourceName)->GetLabel().empty()) return false;
  auto* bar = static_cast<wxGauge*>(progress->FindWindow(CCompareProgressDlg::kProgressBar));
  return bar->GetValue() > 10;
}

// Maps large enough that the run lasts several of its drains, which let
// the test's timer and input through.
constexpr int kLongRun = 250000;

// SetUp replaces the base's, so only the large maps are built. The tests run several times over
// the same maps, calling Forget before each run and Compared after it to see how far the walk got.
class CompareRunning : public CompareAndUpdate {
 protected:
  void SetUp() override { Make(kLongRun); }
  // Clears what the checks look at: reports, refresh counts and the page numbers, where -1 stands
  // for a page not walked yet. Annotations already carried over by an earlier run are not undone.
  void Forget() {
    OnUi([this] {
      for (auto& view : views) {
        view->reports.clear();
        view->refreshes = 0;
      }
      for (PAGE* page : maps->target->site->Pages) page->ObjectNumber = -1;
      return 0;
    });
  }
  // How many target pages the last run walked (each got its number).
  int Compared() {
    return OnUi([this] {
      int walked = 0;
      // The comparison adds 1 for a numbered page and 0 for one still at -1.
      for (PAGE* page : maps->target->site->Pages) walked += page->ObjectNumber != -1;
      return walked;
    });
  }
};

TEST_F(CompareRunning, CaptionsFollowTheOptionsAndTheHalfwayMark) {
  const struct {
    bool changed, orphaned, update;
    std::vector<wxString> captions;  // in the order they showed
  } cases[] = {
      {false, true, false, {"Comparing..."}},
      {true, false, true, {"Comparing...", "Updating..."}},
      {false, false, true, {"Updating..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.changed << c.orphaned << c.update);
    Forget();
    std::vector<wxString> captions;
    // The timer is declared after captions, so it is destroyed first and cannot write to a list
    // that is gone.
    TestTimer timer([&captions] {
      wxDialog* progress = ProgressDialog();
      // From the start of the run on (when the names show).
      if (!progress || progress->FindWindow(CCompareProgressDlg::kSourceName)->GetLabel().empty())
        return;
      const wxString title = progress->GetTitle();
      // A title is added only when it differs from the last one, so the number of ticks does not
      // matter: Comparing, Comparing, Updating is kept as two captions.
      if (captions.empty() || captions.back() != title) captions.push_back(title);
    });
    CompareRun run(Windows());
    Choices(run, "www.example.com (old)", "www.example.com (new)", c.changed, c.orphaned,
            c.update);
    Click(run.Control(wxID_OK));
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(captions, c.captions);
    // Each report must be present exactly when its option was ticked. In the last case neither
    // was, so both lists stay empty. This depends on Forget having cleared the reports of the case
    // before.
    EXPECT_EQ(Source().reports.empty(), !c.orphaned);
    EXPECT_EQ(Target().reports.empty(), !c.changed);
  }
}

TEST_F(CompareRunning, CancelEscapeAndTheCloseBoxStopTheRunWhereItIs) {
  const char* const ways[] = {"Cancel", "Escape", "close box"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    Forget();
    // Seen from inside the run (the timer runs in its drain): where Cancel is.
    // The run waits there until the test's input is on its way, so that the
    // drain that goes on takes it, however fast the walk is.
    std::atomic<bool> running{false}, sent{false};
    // The position of Cancel passes from the timer to the test in these. Both are written before
    // running is set, so once the test sees running it can use them.
    std::atomic<int> cancelX{0}, cancelY{0};
    TestTimer timer([&] {
      wxDialog* progress = ProgressDialog();
      if (!progress || running) return;
      if (!PastTheFirstPages(progress)) return;
      const wxRect rect = progress->FindWindow(wxID_CANCEL)->GetScreenRect();
      cancelX = rect.x + rect.width / 2;
      cancelY = rect.y + rect.height / 2;
      running = true;
      // The wait has a limit of ten seconds, so a test that fails before it sends its input does
      // not hold the run forever.
      WaitFor([&] { return sent.load(); }, std::chrono::seconds(10));
    });
    CompareRun run(Windows());
    Choices(run, "www.example.com (old)", "www.example.com (new)", true, true, true);
    Click(run.Control(wxID_OK));
    ASSERT_TRUE(WaitFor([&] { return running.load(); }));
    const std::string how = way;
    if (how == "Cancel") {
      // The recorded position is used because the timer is holding the run at this moment, and the
      // window need not be asked for it.
      ClickAt(wxPoint(cancelX, cancelY));
    } else if (how == "Escape") {
      X().TapKey("Escape");
    } else {
      // The window is found by its caption, which reads "Comparing..." only in the first half of a
      // run that also updates. The timer holds the run soon after its start, while that caption
      // still shows.
      for (const XWindowInfo& w : X().TopLevels())
        if (w.title == "Comparing...") X().Close(w.id);
    }
    // This lets the timer return. Set any earlier, it could let the run go on before the input was
    // on its way.
    sent = true;
    EXPECT_TRUE(run.Finish());
    // The target has 250,004 pages, so a count below 250,000 means that the walk did not reach the
    // end.
    EXPECT_LT(Compared(), kLongRun) << "the run stopped part way";
    EXPECT_TRUE(Source().reports.empty()) << "a stopped run has no orphans";
    // The pages that differ are among the first ones walked, and the timer waited until the run
    // was past them, so there is something to report in each round.
    ASSERT_EQ(Target().reports.size(), 1u) << "what was found so far is reported";
    EXPECT_EQ(Target().refreshes, 1);
  }
}

TEST_F(CompareRunning, NoWindowClosesWhileTheEngineWalksBothMaps) {
  // A close asked for by the program itself (as Exit and the window menus
  // ask) is refused and stops the run.
  std::atomic<bool> running{false};
  std::atomic<bool> refused{false};
  TestTimer timer([&] {
    wxDialog* progress = ProgressDialog();
    if (!progress || running) return;
    if (!PastTheFirstPages(progress)) return;
    // The flag is set before Close is called, so later ticks return early and the close is asked
    // for only once.
    running = true;
    // Close returns false when the window vetoes it, which is the refusal expected here. The
    // result is read only after Finish, since running is already true before Close has answered.
    refused = !TheMainFrame()->Close();
  });
  Forget();
  CompareRun run(Windows());
  Choices(run, "www.example.com (old)", "www.example.com (new)", true, true, true);
  Click(run.Control(wxID_OK));
  ASSERT_TRUE(WaitFor([&] { return running.load(); }));
  EXPECT_TRUE(run.Finish());
  EXPECT_TRUE(refused.load()) << "the close was refused";
  EXPECT_TRUE(OnUi([] { return TheMainFrame() != nullptr && TheMainFrame()->IsShown(); }))
      << "the main window stays";
  // The close is asked for soon after the first pages, so the limit is stricter than for Cancel:
  // fewer than 125,000 pages may have been walked.
  EXPECT_LT(Compared(), kLongRun / 2) << "the refused close stopped the run";
  EXPECT_TRUE(Source().reports.empty());
  // Both maps are whole.
  OnUi([&] {
    // Each map must still have its 250,000 extra pages and its own 4, so the refused close and the
    // stopped run have removed none.
    EXPECT_EQ(maps->source->site->Pages.count, kLongRun + 4u);
    EXPECT_EQ(maps->target->site->Pages.count, kLongRun + 4u);
    return 0;
  });
}

}  // namespace
