// Search as its user meets it in the running program: the command of a
// map window opens the Search dialog, its hits show in the map's results
// window, nothing found asks Retry or Cancel (Retry shows the same
// criteria again), a results window searches within its results, and a
// click on a hit shows the object in the map window.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "commands_fixture.h"
#include "wait_for.h"
#include "dialogs/search/search_dlg.h"
#include "document/document_fixture.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "model/site.h"
#include "res/commands.h"
#include "search/search_fixture.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;
using namespace commandstest;

class SearchCommand : public DocumentTest {
 protected:
  void SetUp() override {
    OnUi([] {
      ForgetRememberedSearch();
      return 0;
    });
    doc = NewSiteMap();
    ASSERT_TRUE(doc);
    Explore(doc, 2);
  }
  // The list the results window of `source` shows, as URLs.
  static std::vector<std::string> Hits(CFenwoldDoc* source) {
    return OnUi([source] {
      CFenwoldDoc* results = source->ResultsDocument();
      CFenwoldView* view = results ? results->FirstMapView() : nullptr;
      const ObjectList* list = view && view->Tree() ? view->Tree()->ResultList() : nullptr;
      return list ? searchtest::Urls(*list) : std::vector<std::string>{};
    });
  }
  static int PageCount(CFenwoldDoc* source) {
    return OnUi([source] { return static_cast<int>(source->Map()->Pages.count); });
  }
  CFenwoldDoc* doc = nullptr;
};

TEST_F(SearchCommand, FindsEveryPageFirstAndShowsThemInTheResultsWindow) {
  ASSERT_TRUE(Enabled(cmd::kSearch));
  PostedCommand search(cmd::kSearch);
  CSearchDlg* dialog = WaitForDialog<CSearchDlg>();
  ASSERT_TRUE(dialog) << "the Search dialog did not open";
  gui::WaitForLayout(dialog);
  Screenshot(dialog, "search-command");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(search.Finish());

  const std::vector<std::string> hits = Hits(doc);
  EXPECT_EQ(static_cast<int>(hits.size()), PageCount(doc)) << "every page of the map";
  CFenwoldDoc* results = OnUi([this] { return doc->ResultsDocument(); });
  ASSERT_TRUE(results);
  const wxString mapTitle = OnUi([this] { return doc->GetTitle(); });
  EXPECT_EQ(OnUi([results] { return results->GetTitle(); }), mapTitle + " - Search Results");
  EXPECT_EQ(ActiveDoc(), results) << "the results window comes to the front";
  Shot("search-results");

  // A click on a hit shows its object in the map window.
  CMapTreeCtrl* resultsTree = TreeOf(results);
  MapObject* second = OnUi([resultsTree] {
    const ObjectList* list = resultsTree->ResultList();
    return list && list->head && list->head->next ? list->head->next->data : nullptr;
  });
  ASSERT_TRUE(second);
  ClickItemOf(resultsTree, second);
  EXPECT_TRUE(UiWaitFor([&] { return SelectedObject(TreeOf(doc)) == second; }))
      << "the map window shows the clicked object";
}

TEST_F(SearchCommand, NothingFoundAsksAndRetryShowsTheSameCriteriaAgain) {
  MessageBoxAnswers boxes;
  boxes.Queue(wxID_OK);      // Retry
  boxes.Queue(wxID_CANCEL);  // then Cancel
  PostedCommand search(cmd::kSearch);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CSearchDlg* dialog = WaitForDialog<CSearchDlg>();
    ASSERT_TRUE(dialog);
    gui::WaitForLayout(dialog);
    auto control = [dialog](int id) { return OnUi([=] { return dialog->FindWindow(id); }); };
    if (round == 0) {
      searchtest::Choose(control(CSearchDlg::kField1), "Title");
      searchtest::TypeInto(control(CSearchDlg::kValue1), "no such title");
    } else {
      EXPECT_EQ(searchtest::Selected(control(CSearchDlg::kField1)), "Title");
      EXPECT_EQ(OnUi([&] { return static_cast<wxTextCtrl*>(control(CSearchDlg::kValue1))->GetValue(); }),
                "no such title");
    }
    Click(control(wxID_OK));
    // The question comes (answered at once), then, for Retry, the dialog again.
    ASSERT_TRUE(WaitFor([&] { return boxes.SeenBoxes().size() == size_t(round) + 1; }));
  }
  ASSERT_TRUE(search.Finish());
  const auto seen = boxes.SeenBoxes();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& box : seen) {
    EXPECT_EQ(box.caption, "Previous Search Results");
    EXPECT_TRUE(box.message.StartsWith("No objects found using the criteria you specified."));
  }
  EXPECT_EQ(OnUi([this] { return doc->ResultsDocument(); }), nullptr) << "no results window";
}

TEST_F(SearchCommand, AResultsWindowSearchesWithinItsResults) {
  // Pages first, then, in the results window, pages titled like the home page.
  {
    PostedCommand search(cmd::kSearch);
    ASSERT_TRUE(WaitForDialog<CSearchDlg>());
    PressKey(WXK_RETURN);
    ASSERT_TRUE(search.Finish());
  }
  CFenwoldDoc* results = OnUi([this] { return doc->ResultsDocument(); });
  ASSERT_TRUE(results);
  ASSERT_EQ(ActiveDoc(), results);
  const std::string homeTitle = OnUi([this] {
    const char* title = doc->Map()->HomePage->Title;
    return std::string(title ? title : "");
  });
  ASSERT_FALSE(homeTitle.empty());
  {
    PostedCommand search(cmd::kSearch);
    CSearchDlg* dialog = WaitForDialog<CSearchDlg>();
    ASSERT_TRUE(dialog);
    gui::WaitForLayout(dialog);
    auto control = [dialog](int id) { return OnUi([=] { return dialog->FindWindow(id); }); };
    EXPECT_EQ(searchtest::Entries(control(CSearchDlg::kScope)),
              (std::vector<std::string>{"Currently Visible Map", "Entire Map", "Search Results"}));
    searchtest::Choose(control(CSearchDlg::kScope), "Search Results");
    searchtest::Choose(control(CSearchDlg::kField1), "Title");
    searchtest::Choose(control(CSearchDlg::kModifier1), "Matches Exactly");
    searchtest::TypeInto(control(CSearchDlg::kValue1), homeTitle);
    Click(control(wxID_OK));
    ASSERT_TRUE(search.Finish());
  }
  const std::vector<std::string> hits = Hits(doc);
  ASSERT_FALSE(hits.empty());
  EXPECT_LT(static_cast<int>(hits.size()), PageCount(doc));
  EXPECT_EQ(OnUi([this] { return doc->ResultsDocument(); }), results) << "the same results window";
  EXPECT_EQ(OnUi([results] { return results->GetTitle().Matches("* - Search Results"); }), true);
}

}  // namespace
