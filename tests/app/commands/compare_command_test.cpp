// Compare and Update as its user meets it in the running program: the
// main window's command over two map windows of one site, the reports in
// the results windows of their documents, the annotations carried over,
// and, during a long run, Close All, the close of the source window and the
// main window's close all refused (the run stops) with both maps whole.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>

#include <atomic>

#include "commands_fixture.h"
#include "compare/compare_fixture.h"
#include "dialogs/compare/compare_progress_dlg.h"
#include "dialogs/compare/compare_update_dlg.h"
#include "document/document_fixture.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "frame/main_frame.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "search/search_fixture.h"
#include "tree/map_tree_ctrl.h"
#include "wait_for.h"

namespace {

using namespace gui;
using namespace doctest;
using namespace commandstest;

// Both tests open two map windows, post the command, fill in its dialog with Run and wait on
// Finish before reading results. Window and document work goes through OnUi, since the test body
// runs beside the user-interface thread.
class CompareCommand : public DocumentTest {
 protected:
  // The source ("old") and target ("new") maps of comparetest::TwoMaps in
  // map windows of their own.
  void Open(int extraPages) {
    OnUi([this, extraPages] {
      comparetest::TwoMaps maps(extraPages);
      source = NewMapWindow(std::move(maps.source->server), std::move(maps.source->site), "old");
      target = NewMapWindow(std::move(maps.target->server), std::move(maps.target->site), "new");
      return 0;
    });
    // Checked out here because a gtest ASSERT returns without a value, which a lambda that returns
    // one does not allow.
    ASSERT_TRUE(source && target);
  }
  // Chooses the two maps and the three options, then OK.
  void Run(CCompareUpdateDlg* dialog, bool changed, bool orphaned, bool update) {
    auto control = [dialog](int id) { return OnUi([=] { return dialog->FindWindow(id); }); };
    comparetest::Choose(control(CCompareUpdateDlg::kSource), "old");
    comparetest::Choose(control(CCompareUpdateDlg::kTarget), "new");
    comparetest::Tick(control(CCompareUpdateDlg::kReportChanged), changed);
    comparetest::Tick(control(CCompareUpdateDlg::kReportOrphaned), orphaned);
    comparetest::Tick(control(CCompareUpdateDlg::kUpdate), update);
    // OK only starts the comparison; callers must wait for Finish before they look at reports.
    Click(control(wxID_OK));
  }
  // Goes from the map's document to its results document, first view, tree and list. A missing
  // link anywhere gives an empty vector, the same as a list without entries.
  static std::vector<std::string> Report(CFenwoldDoc* doc) {
    return OnUi([doc] {
      CFenwoldDoc* results = doc->ResultsDocument();
      CFenwoldView* view = results ? results->FirstMapView() : nullptr;
      const ObjectList* list = view && view->Tree() ? view->Tree()->ResultList() : nullptr;
      return list ? searchtest::Urls(*list) : std::vector<std::string>{};
    });
  }
  static wxString ReportTitle(CFenwoldDoc* doc) {
    return OnUi([doc] { return doc->ResultsDocument() ? doc->ResultsDocument()->GetTitle() : wxString(); });
  }
  CFenwoldDoc* source = nullptr;
  CFenwoldDoc* target = nullptr;
};

TEST_F(CompareCommand, ReportsOpenAsResultsWindowsAndAnnotationsAreCarriedOver) {
  Open(0);
  ASSERT_TRUE(Enabled(cmd::kCompareUpdate));
  // Posted rather than called, because the handler does not return while its dialog is open and
  // this thread has to fill that dialog in.
  PostedCommand compare(cmd::kCompareUpdate);
  CCompareUpdateDlg* dialog = WaitForDialog<CCompareUpdateDlg>();
  ASSERT_TRUE(dialog) << "the Compare and Update dialog did not open";
  EXPECT_EQ(OnUi([dialog] {
              auto* choice = static_cast<wxChoice*>(dialog->FindWindow(CCompareUpdateDlg::kSource));
              std::vector<wxString> entries;
              for (unsigned i = 0; i < choice->GetCount(); ++i) entries.push_back(choice->GetString(i));
              return entries;
            }),
            (std::vector<wxString>{"new", "old"}))
      << "the map windows";
  Screenshot(dialog, "compare-command");
  Run(dialog, true, true, true);
  ASSERT_TRUE(compare.Finish());

  // Changed and new pages are reported beside the target map, orphans beside the source.
  EXPECT_EQ(ReportTitle(target), "Changed and New Objects");
  EXPECT_EQ(Report(target), (std::vector<std::string>{"http://www.example.com/changed.html",
                                                      "http://www.example.com/new.html"}));
  EXPECT_EQ(ReportTitle(source), "Orphaned Objects");
  EXPECT_EQ(Report(source), (std::vector<std::string>{"http://www.example.com/orphan.html"}));
  Shot("compare-reports");
  OnUi([this] {
    for (PAGE* page : target->Map()->Pages) {
      const std::string url = page->ObjectURL->CanonicalText();
      if (url == "http://www.example.com/kept.html") {
        EXPECT_TRUE(page->PrivateNotes);
        // EXPECT_TRUE does not stop the loop, and building a std::string from null is undefined.
        if (!page->PrivateNotes) continue;
        // rfind with position 0 matches only at the start, so this is a prefix test; the text
        // after the dash is left open.
        EXPECT_EQ(std::string(page->PrivateNotes).rfind("abc\r\nObject Updated - ", 0), 0u)
            << "the notes carried over, stamped";
        EXPECT_STREQ(page->Name, "Kept page");
      }
    }
    EXPECT_TRUE(target->IsModified()) << "the updated map is changed";
    return 0;
  });
}

TEST_F(CompareCommand, NoMapOrWindowClosesWhileTheEngineWalksBothMaps) {
  // Enough pages for the timer to catch the run while the gauge is still moving.
  constexpr int kLongRun = 250000;
  Open(kLongRun);
  // Seen from inside the run (the timer runs in its drain): Close All, the
  // source's window and the main window are asked to close.
  std::atomic<bool> tried{false};
  // Both start as true, so the EXPECT_FALSE checks pass only if the timer stored a refusal.
  std::atomic<bool> sourceClosed{true}, frameClosed{true};
  // Declared after the flags it captures by reference, so it is destroyed before them.
  comparetest::TestTimer timer([&] {
    wxDialog* progress = comparetest::ProgressDialog();
    if (!progress || tried) return;
    auto* bar = static_cast<wxGauge*>(progress->FindWindow(CCompareProgressDlg::kProgressBar));
    // At 10 or below the tick is skipped and a later one looks again; from 11 on the run is well
    // under way.
    if (bar->GetValue() <= 10) return;
    // Set before the close requests, so a tick arriving while they are handled does not repeat
    // them.
    tried = true;
    wxCommandEvent closeAll(wxEVT_MENU, WxIdOf(cmd::kCloseAll));
    closeAll.SetEventObject(TheMainFrame());
    TheMainFrame()->ProcessWindowEvent(closeAll);
    // Close returns false when the window vetoes it.
    sourceClosed = source->FirstMapView()->GetFrame()->Close();
    frameClosed = TheMainFrame()->Close();
  });
  PostedCommand compare(cmd::kCompareUpdate);
  CCompareUpdateDlg* dialog = WaitForDialog<CCompareUpdateDlg>();
  ASSERT_TRUE(dialog);
  Run(dialog, true, true, true);
  ASSERT_TRUE(compare.Finish());
  // Without this, a run that ended before the timer acted would leave the checks below with
  // nothing to judge.
  ASSERT_TRUE(tried.load()) << "the run was not seen";
  EXPECT_FALSE(sourceClosed.load());
  EXPECT_FALSE(frameClosed.load());
  EXPECT_TRUE(OnUi([] { return TheMainFrame() != nullptr && TheMainFrame()->IsShown(); }));
  const auto documents = Documents();
  // Only pointer values are compared, which needs no live document.
  EXPECT_NE(std::find(documents.begin(), documents.end(), source), documents.end());
  EXPECT_NE(std::find(documents.begin(), documents.end(), target), documents.end());
  OnUi([this] {
    // Each map holds four pages besides the extra ones: 250000 + 4 = 250004, so the stopped run
    // neither dropped nor added a page.
    EXPECT_EQ(source->Map()->Pages.count, kLongRun + 4u);
    EXPECT_EQ(target->Map()->Pages.count, kLongRun + 4u);
    return 0;
  });
  EXPECT_EQ(Report(source), std::vector<std::string>{}) << "a stopped run reports no orphans";
}

}  // namespace
