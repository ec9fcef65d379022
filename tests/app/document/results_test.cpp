// Results windows: a search's list shows in the results window of its map,
// made once and reused; each map keeps its own window, even two maps of one
// site; the window goes with its map (alone, by Close All, after a
// cancelled Exit); a click in it reveals the object in the map's window,
// and a click in the map's window leaves it as it was. The Search command's
// Retry loop: an empty list asks, Retry runs the dialog again.
#include <gtest/gtest.h>
#include <wx/docview.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_dialogs.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "model/site.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

// The Search dialog as a test answers it: each run takes the next queued
// answer (a list maker, or none for Cancel); with nothing queued it finds
// every page but the home page.
class SearchStandIn {
 public:
  using Finder = std::function<std::unique_ptr<ObjectList>(SITE&)>;
  SearchStandIn() {
    OnUi([this] {
      MapDialogs().searchDialog = [this](const MapCommandContext& context,
                                         std::unique_ptr<ObjectList>& results) {
        ++runs_;
        maps_.push_back(context.map);
        std::optional<Finder> answer = Finder(AllPagesButHome);
        if (!answers_.empty()) {
          answer = answers_.front();
          answers_.pop_front();
        }
        if (!answer) return false;
        results = (*answer)(*context.map);
        return true;
      };
      return 0;
    });
  }
  void Queue(std::optional<Finder> answer) {
    OnUi([&] {
      answers_.push_back(std::move(answer));
      return 0;
    });
  }
  int Runs() const {
    return OnUi([this] { return runs_; });
  }
  std::vector<SITE*> Maps() const {
    return OnUi([this] { return maps_; });
  }

  static std::unique_ptr<ObjectList> AllPagesButHome(SITE& map) {
    auto list = std::make_unique<ObjectList>();
    for (PAGE* page : map.Pages)
      if (page != map.HomePage) lst_Append(list.get(), static_cast<MapObject*>(page));
    return list;
  }
  static std::unique_ptr<ObjectList> Nothing(SITE&) { return std::make_unique<ObjectList>(); }

 private:
  KeptDialogEntries kept_;  // declared first: the program's entries come back last
  std::deque<std::optional<Finder>> answers_;
  int runs_ = 0;
  std::vector<SITE*> maps_;
};

class DocumentResults : public DocumentTest {};

CFenwoldDoc* ResultsOf(CFenwoldDoc* doc) {
  return OnUi([doc] { return doc->ResultsDocument(); });
}

wxString TitleOf(CFenwoldDoc* doc) {
  return OnUi([doc] { return doc->GetTitle(); });
}

// A map of the served site, explored two levels, titled `title`.
CFenwoldDoc* ExploredMap(const wxString& title = "") {
  CFenwoldDoc* doc = NewSiteMap();
  if (!doc) return nullptr;
  Explore(doc, 2);
  if (!title.empty()) {
    OnUi([&] {
      doc->SetMapTitle(title);
      return 0;
    });
  }
  return doc;
}

TEST_F(DocumentResults, ASecondSearchReusesTheResultsWindowAndRetryAsksAgain) {
  SearchStandIn search;
  CFenwoldDoc* map = ExploredMap("site map");
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(Enabled(cmd::kSearch));
  RunCommand(cmd::kSearch);
  CFenwoldDoc* results = ResultsOf(map);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(MapWindowCount(), 2);
  EXPECT_EQ(ActiveDoc(), results);
  EXPECT_EQ(TitleOf(results), "site map - Search Results");
  EXPECT_EQ(OnUi([&] { return results->FirstMapView()->GetFrame()->GetLabel(); }),
            "site map - Search Results");
  EXPECT_TRUE(OnUi([&] { return results->FirstMapView()->IsResultsView(); }));
  EXPECT_EQ(OnUi([&] { return results->SourceDocument(); }), map);
  const size_t pages = OnUi([&] { return static_cast<size_t>(map->Map()->Pages.count); });
  EXPECT_EQ(Rows(TreeOf(results)).size(), pages - 1);
  Shot("results-window");

  // Again from the map window, and from the results window: the same one.
  Activate(map);
  search.Queue(SearchStandIn::Finder([](SITE& site) {
    auto list = std::make_unique<ObjectList>();
    lst_Append(list.get(), static_cast<MapObject*>(site.HomePage));
    return list;
  }));
  RunCommand(cmd::kSearch);
  EXPECT_EQ(ResultsOf(map), results);
  EXPECT_EQ(MapWindowCount(), 2);
  EXPECT_EQ(ActiveDoc(), results);
  EXPECT_EQ(Rows(TreeOf(results)).size(), 1u);
  RunCommand(cmd::kSearch);  // from the results window: its source's map
  EXPECT_EQ(ResultsOf(map), results);
  EXPECT_EQ(MapWindowCount(), 2);
  EXPECT_EQ(TitleOf(results), "site map - Search Results");
  EXPECT_EQ(Rows(TreeOf(results)).size(), pages - 1);
  SITE* site = OnUi([&] { return map->Map(); });
  for (SITE* searched : search.Maps()) EXPECT_EQ(searched, site);

  // Nothing found: Retry runs the dialog again, Cancel ends the search.
  const int before = search.Runs();
  {
    MessageBoxAnswers boxes;
    boxes.Queue(wxID_OK);  // Retry
    search.Queue(SearchStandIn::Finder(SearchStandIn::Nothing));
    search.Queue(std::nullopt);  // the user cancels the dialog
    RunCommand(cmd::kSearch);
    EXPECT_EQ(search.Runs(), before + 2);
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, "Previous Search Results");
    EXPECT_EQ(boxes.SeenBoxes()[0].message,
              "No objects found using the criteria you specified.\n\nSelect Retry to return to the "
              "search dialog and modify the criteria.\nSelect Cancel to abort the search operation.");
    EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxICON_EXCLAMATION);
    EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxCANCEL);
  }
  {
    MessageBoxAnswers boxes(wxID_CANCEL);
    search.Queue(SearchStandIn::Finder(SearchStandIn::Nothing));
    RunCommand(cmd::kSearch);
    EXPECT_EQ(search.Runs(), before + 3);
    EXPECT_EQ(boxes.SeenBoxes().size(), 1u);
  }
  EXPECT_EQ(MapWindowCount(), 2);
  EXPECT_EQ(Rows(TreeOf(results)).size(), pages - 1) << "the last results stay";
}

TEST_F(DocumentResults, NothingFoundInANewMapMakesNoWindow) {
  SearchStandIn search;
  CFenwoldDoc* map = ExploredMap();
  ASSERT_NE(map, nullptr);
  MessageBoxAnswers boxes(wxID_CANCEL);
  search.Queue(SearchStandIn::Finder(SearchStandIn::Nothing));
  RunCommand(cmd::kSearch);
  EXPECT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(MapWindowCount(), 1);
  EXPECT_EQ(ResultsOf(map), nullptr);
}

// Commands that a results window refuses, and that its map's window serves.
const int kMapCommands[] = {cmd::kFileSave,  cmd::kFileSaveAs, cmd::kPublish, cmd::kExplore,
                            cmd::kExpandAll, cmd::kExpand1,    cmd::kExpand2, cmd::kExpand3};
const int kObjectCommands[] = {cmd::kExpandHereAll, cmd::kExpandHere1, cmd::kExpandHere2,
                               cmd::kExpandHere3, cmd::kExploreFromHere};

// The dialogs of Publish, Explore and Explore from Here, there but never run.
class IdleDialogs {
 public:
  IdleDialogs() {
    OnUi([] {
      MapDialogs().publish = [](const MapCommandContext&) {};
      MapDialogs().explore = [](const MapCommandContext&) { return false; };
      MapDialogs().exploreFromHere = [](const MapCommandContext&, PAGE*) { return false; };
      return 0;
    });
  }

 private:
  KeptDialogEntries kept_;
};

TEST_F(DocumentResults, TwoMapsOfOneSiteEachKeepTheirOwnResultsWindow) {
  SearchStandIn search;
  IdleDialogs dialogs;
  CFenwoldDoc* first = ExploredMap();
  CFenwoldDoc* second = ExploredMap();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(TitleOf(first), TitleOf(second));
  Activate(first);
  RunCommand(cmd::kSearch);
  Activate(second);
  RunCommand(cmd::kSearch);
  CFenwoldDoc* firstResults = ResultsOf(first);
  CFenwoldDoc* secondResults = ResultsOf(second);
  ASSERT_NE(firstResults, nullptr);
  ASSERT_NE(secondResults, nullptr);
  EXPECT_NE(firstResults, secondResults);
  EXPECT_EQ(TitleOf(firstResults), TitleOf(secondResults));
  EXPECT_EQ(MapWindowCount(), 4);
  for (CFenwoldDoc* results : {firstResults, secondResults}) {
    EXPECT_TRUE(OnUi([&] { return results->FirstMapView()->IsResultsView(); }));
    Activate(results);
    // A page is the current object: the object commands would serve it.
    OnUi([&] {
      CMapTreeCtrl* tree = results->FirstMapView()->Tree();
      results->SendHint(13, tree->GetItemData(tree->ItemAtRow(0))->EntryObject);
      return 0;
    });
    ASSERT_NE(OnUi([&] { return results->FirstMapView()->CurrentObject(); }), nullptr);
    for (int command : kMapCommands) EXPECT_FALSE(Enabled(command)) << command;
    for (int command : kObjectCommands) EXPECT_FALSE(Enabled(command)) << command;
    EXPECT_TRUE(Enabled(cmd::kSearch));
  }
  EXPECT_EQ(OnUi([&] { return firstResults->SourceDocument(); }), first);
  EXPECT_EQ(OnUi([&] { return secondResults->SourceDocument(); }), second);
  Activate(second);
  ASSERT_EQ(ActiveDoc(), second);
  for (int command : kMapCommands) EXPECT_TRUE(Enabled(command)) << command;
  // The first map's search again: its own window comes to the front.
  Activate(first);
  RunCommand(cmd::kSearch);
  EXPECT_EQ(ActiveDoc(), firstResults);
  EXPECT_EQ(MapWindowCount(), 4);
  Shot("two-results-windows");
}

TEST_F(DocumentResults, TheResultsWindowGoesWithItsMap) {
  SearchStandIn search;
  MessageBoxAnswers boxes(wxID_NO);  // the explored maps are not saved
  // Closed alone: the map stays, a new search makes a new window.
  CFenwoldDoc* map = ExploredMap();
  ASSERT_NE(map, nullptr);
  RunCommand(cmd::kSearch);
  ASSERT_NE(ResultsOf(map), nullptr);
  RunCommand(cmd::kFileClose);  // the results window is the active one
  EXPECT_EQ(MapWindowCount(), 1);
  EXPECT_EQ(ResultsOf(map), nullptr);
  RunCommand(cmd::kSearch);
  EXPECT_NE(ResultsOf(map), nullptr);
  EXPECT_EQ(MapWindowCount(), 2);

  // The map closed: its results window goes too.
  Activate(map);
  RunCommand(cmd::kFileClose);
  EXPECT_EQ(MapWindowCount(), 0);
  EXPECT_TRUE(Documents().empty());

  // Close All over maps with results, and a map without.
  for (int i = 0; i < 3; ++i) {
    CFenwoldDoc* doc = ExploredMap();
    ASSERT_NE(doc, nullptr);
    if (i != 1) RunCommand(cmd::kSearch);
  }
  EXPECT_EQ(MapWindowCount(), 5);
  RunCommand(cmd::kCloseAll);
  EXPECT_EQ(MapWindowCount(), 0);
  EXPECT_TRUE(Documents().empty());
}

TEST_F(DocumentResults, AfterACancelledExitClosingAMapClosesItsResults) {
  SearchStandIn search;
  CFenwoldDoc* map = ExploredMap();
  ASSERT_NE(map, nullptr);
  RunCommand(cmd::kSearch);
  ASSERT_NE(ResultsOf(map), nullptr);
  OnUi([&] {
    map->Modify(true);
    return 0;
  });
  {
    MessageBoxAnswers boxes(wxID_CANCEL);
    RunCommand(cmd::kExit);
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_TRUE(boxes.SeenBoxes()[0].message.StartsWith("Save changes to"));
  }
  EXPECT_FALSE(OnUi([] { return TheMainFrame()->IsClosing(); }));
  EXPECT_EQ(MapWindowCount(), 2);
  Activate(map);
  {
    MessageBoxAnswers boxes(wxID_NO);
    RunCommand(cmd::kFileClose);
    EXPECT_EQ(boxes.SeenBoxes().size(), 1u);
  }
  EXPECT_EQ(MapWindowCount(), 0);
  EXPECT_TRUE(Documents().empty());
}

TEST_F(DocumentResults, AClickInTheResultsRevealsInTheMapAndNotTheOtherWay) {
  SearchStandIn search;
  CFenwoldDoc* map = ExploredMap();
  ASSERT_NE(map, nullptr);
  // The map shows its home page's children only.
  CMapTreeCtrl* mapTree = TreeOf(map);
  const std::vector<std::string> mapRows = Rows(mapTree);
  search.Queue(SearchStandIn::Finder([](SITE& site) {
    auto list = std::make_unique<ObjectList>();
    for (PAGE* page : site.Pages)
      if (page->Level == 3) lst_Append(list.get(), static_cast<MapObject*>(page));
    return list;
  }));
  RunCommand(cmd::kSearch);
  CFenwoldDoc* results = ResultsOf(map);
  ASSERT_NE(results, nullptr);
  CMapTreeCtrl* resultsTree = TreeOf(results);
  const std::vector<std::string> resultRows = Rows(resultsTree);
  ASSERT_GE(resultRows.size(), 2u);
  MapObject* deep = OnUi([&] { return resultsTree->GetItemData(resultsTree->ItemAtRow(1))->EntryObject; });
  const std::string deepLabel = resultRows[1];
  ASSERT_EQ(std::count(mapRows.begin(), mapRows.end(), "    " + deepLabel), 0) << "not shown yet";

  ClickItemOf(resultsTree, deep);
  ASSERT_TRUE(UiWaitFor([&] { return SelectedObject(mapTree) == deep; }))
      << testing::PrintToString(Rows(mapTree));
  const std::vector<std::string> revealed = Rows(mapTree);
  EXPECT_EQ(std::count(revealed.begin(), revealed.end(), "    " + deepLabel), 1);
  EXPECT_EQ(OnUi([&] { return map->FirstMapView()->CurrentObject(); }), deep);
  EXPECT_EQ(OnUi([&] { return results->FirstMapView()->CurrentObject(); }), deep);
  Shot("revealed-from-results");

  // A click in the map window: the results window stays as it was.
  Activate(map);
  MapObject* other = ObjectLabelled(mapTree, revealed[1].substr(2));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, deep);
  ClickItemOf(mapTree, other);
  ASSERT_TRUE(UiWaitFor([&] { return SelectedObject(mapTree) == other; }));
  EXPECT_EQ(Rows(resultsTree), resultRows);
  EXPECT_EQ(SelectedObject(resultsTree), deep);
}

}  // namespace
