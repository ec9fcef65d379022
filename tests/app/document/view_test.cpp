// The map view: what each update hint does to its tree (and that every
// other update does nothing), which commands its table enables in which
// state, and the commands on the selected object as the user reaches them:
// Launch Browser and the helpers, Ctrl+H, both main-route commands, and
// Export of the active map.
#include <gtest/gtest.h>
#include <wx/docview.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/busy_state.h"
#include "core/command_state.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_dialogs.h"
#include "document/map_hint.h"
#include "document_fixture.h"
#include "filters/label_set.h"
#include "frame/main_frame.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

class MapView : public DocumentTest {};

// A map window of a map made with MapBuilder.
CFenwoldDoc* WindowOf(MapBuilder& b, const wxString& title) {
  CFenwoldDoc* doc = OnUi([&] {
    return NewMapWindow(std::move(b.server), std::move(b.site), title);
  });
  if (doc) Activate(doc);
  return doc;
}

// Links within the site and between sites shown as items of their own.
void ShowLinks(SITE& site) {
  site.DisplayFilter.Options[0] = static_cast<uint8_t>((site.DisplayFilter.Options[0] & ~0x10) | 0xC0);
  site.DisplayFilter.Options[1] |= 0x10 | 0x0F;
}

int Deepest(const std::vector<std::string>& rows) {
  int deepest = 0;
  for (const std::string& row : rows)
    deepest = std::max(deepest, static_cast<int>(row.find_first_not_of(' ') / 2));
  return deepest;
}

// The object of the item that the selected item hangs under, or null.
MapObject* ParentOfSelected(CMapTreeCtrl* tree) {
  return OnUi([tree]() -> MapObject* {
    const NodeItem selected = tree->GetFirstSelected();
    int row = -1;
    for (int i = 0; i < tree->RowCount(); ++i)
      if (tree->ItemAtRow(i) == selected) row = i;
    if (row < 0) return nullptr;
    const int depth = tree->DepthOf(selected);
    for (int i = row - 1; i >= 0; --i) {
      const NodeItem item = tree->ItemAtRow(i);
      if (tree->DepthOf(item) < depth) return tree->GetItemData(item)->Object;
    }
    return nullptr;
  });
}

void Hint(CFenwoldDoc* doc, int number, void* object = nullptr) {
  OnUi([&] {
    doc->SendHint(number, object);
    return 0;
  });
}

TEST_F(MapView, EachHintDoesWhatItsNumberSaysAndNothingElseChangesTheTree) {
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  Explore(doc, 3);
  CMapTreeCtrl* tree = TreeOf(doc);
  CFenwoldView* view = OnUi([&] { return doc->FirstMapView(); });
  const std::vector<std::string> shown = Rows(tree);
  ASSERT_EQ(Deepest(shown), 1);
  MapObject* home = OnUi([&] { return static_cast<MapObject*>(doc->Map()->HomePage); });
  MapObject* page = ObjectLabelled(tree, "Page 2");
  ASSERT_NE(page, nullptr);
  Hint(doc, hint::kFindAndSelect, page);
  EXPECT_EQ(SelectedObject(tree), page);
  EXPECT_EQ(OnUi([&] { return view->CurrentObject(); }), page);

  // Hints outside 2-20, wx's own update and any other object: nothing.
  for (int number : {0, 1, 21, -1, 1000}) {
    SCOPED_TRACE(number);
    Hint(doc, number, home);
    EXPECT_EQ(Rows(tree), shown);
    EXPECT_EQ(SelectedObject(tree), page);
    EXPECT_EQ(OnUi([&] { return view->CurrentObject(); }), page);
  }
  OnUi([&] {
    doc->UpdateAllViews();
    wxObject other;
    doc->UpdateAllViews(nullptr, &other);
    return 0;
  });
  EXPECT_EQ(Rows(tree), shown);
  EXPECT_EQ(SelectedObject(tree), page);

  // 13: the current object only.
  Hint(doc, hint::kSetCurrent, home);
  EXPECT_EQ(OnUi([&] { return view->CurrentObject(); }), home);
  EXPECT_EQ(SelectedObject(tree), page);
  EXPECT_EQ(Rows(tree), shown);

  // 2 empties, 3 gives the top item as the map was made (closed), 15
  // rebuilds from it, 6 opens one level again.
  Hint(doc, hint::kEmpty);
  EXPECT_TRUE(Rows(tree).empty());
  Hint(doc, hint::kSetRoot);
  EXPECT_EQ(Rows(tree), std::vector<std::string>{shown[0]});
  Hint(doc, hint::kRebuild);
  EXPECT_EQ(Rows(tree), std::vector<std::string>{shown[0]});
  Hint(doc, hint::kExpand1);
  EXPECT_EQ(Rows(tree), shown);

  // 5 to 11: levels (5 all of them).
  const struct {
    int hint;
    int deepest;
  } levels[] = {{hint::kExpand1 + 1, 2}, {hint::kExpand1, 1}, {hint::kExpandAll, 3}, {hint::kExpand6, 3}};
  for (const auto& level : levels) {
    SCOPED_TRACE(level.hint);
    Hint(doc, level.hint);
    EXPECT_EQ(Deepest(Rows(tree)), level.deepest);
  }
  // 20 finds a page deep down and makes it current.
  MapObject* deep = nullptr;
  OnUi([&] {
    for (PAGE* p : doc->Map()->Pages)
      if (p->Level == 3 && !deep) deep = p;
    return 0;
  });
  ASSERT_NE(deep, nullptr);
  Hint(doc, hint::kFindAndSelect, deep);
  EXPECT_EQ(SelectedObject(tree), deep);
  EXPECT_EQ(OnUi([&] { return view->CurrentObject(); }), deep);
}

TEST_F(MapView, AResultListHeldAlreadyIsKeptAndANewOneReplacesIt) {
  CFenwoldDoc* map = NewSiteMap();
  ASSERT_NE(map, nullptr);
  Explore(map, 2);
  auto listOf = [&](int level) {
    auto list = std::make_unique<ObjectList>();
    for (PAGE* p : map->Map()->Pages)
      if (p->Level == level) lst_Append(list.get(), static_cast<MapObject*>(p));
    return list;
  };
  OnUi([&] {
    map->ShowSearchResults(listOf(2), "found");
    return 0;
  });
  CFenwoldDoc* results = OnUi([&] { return map->ResultsDocument(); });
  ASSERT_NE(results, nullptr);
  CMapTreeCtrl* tree = TreeOf(results);
  const ObjectList* held = OnUi([&] { return tree->ResultList(); });
  ASSERT_NE(held, nullptr);
  const std::vector<std::string> rows = Rows(tree);
  ASSERT_FALSE(rows.empty());
  // The same list again (after hint 2, as the results window is sent it):
  // kept, shown again (a second free would be found by the sanitizer build).
  Hint(results, hint::kEmpty);
  Hint(results, hint::kResultList, const_cast<ObjectList*>(held));
  EXPECT_EQ(OnUi([&] { return tree->ResultList(); }), held);
  EXPECT_EQ(Rows(tree), rows);
  // A new one: the old one goes, the new one shows.
  std::unique_ptr<ObjectList> fresh = OnUi([&] { return listOf(1); });
  ObjectList* given = fresh.get();
  OnUi([&] {
    results->SendHint(hint::kEmpty);
    CMapHint showList(hint::kResultList, fresh.get());
    results->UpdateAllViews(nullptr, &showList);
    EXPECT_TRUE(showList.Taken());
    if (showList.Taken()) fresh.release();
    return 0;
  });
  EXPECT_EQ(OnUi([&] { return tree->ResultList(); }), given);
  EXPECT_EQ(Rows(tree).size(), 1u);
  EXPECT_EQ(Rows(tree)[0], "Home");
}

// Every dialog entry registered with one that does nothing, while it lives.
class IdleDialogs {
 public:
  IdleDialogs() {
    OnUi([] {
      MapDialogEntries& d = MapDialogs();
      d.publish = [](const MapCommandContext&) {};
      d.explore = [](const MapCommandContext&) { return false; };
      d.exploreFromHere = [](const MapCommandContext&, PAGE*) { return false; };
      d.verifyLinks = [](const MapCommandContext&) { return false; };
      d.labels = [](const MapCommandContext&) {};
      d.displayOptions = [](const MapCommandContext&) {};
      d.searchDialog = [](const MapCommandContext&, std::unique_ptr<ObjectList>&) { return false; };
      return 0;
    });
  }

 private:
  KeptDialogEntries kept_;
};

// A small map: home, a, b; c under a; b links c (c could hang under b) and
// c links home (home cannot hang under c); an image on a.
struct RouteMap {
  MapBuilder b{"http://www.example.com/index.html"};
  PAGE* home = nullptr;
  PAGE* a = nullptr;
  PAGE* bPage = nullptr;
  PAGE* c = nullptr;
  IMAGE* image = nullptr;
  LINK* across = nullptr;  // b -> c
  LINK* upward = nullptr;  // c -> home
  RouteMap() {
    home = b.Page("http://www.example.com/index.html");
    b.site->HomePage = home;
    a = b.Child("http://www.example.com/a.html", home);
    bPage = b.Child("http://www.example.com/b.html", home);
    c = b.Child("http://www.example.com/c.html", a);
    image = b.Image("http://www.example.com/a.gif", a);
    across = b.Link(bPage, c, kKindLinkSameLevel, "to c");
    upward = b.Link(c, home, kKindLinkUpward, "back home");
    for (PAGE* p : {home, a, bPage, c}) p->bDynamic = 0;
    ShowLinks(*b.site);
  }
};

// Command groups of the enabling table.
const int kMapCommands[] = {cmd::kFileSave,  cmd::kFileSaveAs, cmd::kPublish, cmd::kExplore,
                            cmd::kExpandAll, cmd::kExpand1,    cmd::kExpand2, cmd::kExpand3};
const int kPageCommands[] = {cmd::kExpandHereAll, cmd::kExpandHere1, cmd::kExpandHere2,
                             cmd::kExpandHere3, cmd::kExploreFromHere};
const int kDialogCommands[] = {cmd::kPublish,    cmd::kExplore,        cmd::kExploreFromHere,
                               cmd::kVerifyLinks, cmd::kLabels,         cmd::kDisplayOptions,
                               cmd::kSearch};

TEST_F(MapView, TheEnablingTableOverBusyKindLinkAndParentPage) {
  std::unique_ptr<RouteMap> made = OnUi([] { return std::make_unique<RouteMap>(); });
  RouteMap& m = *made;
  CFenwoldDoc* doc = WindowOf(m.b, "routes");
  ASSERT_NE(doc, nullptr);
  CFenwoldView* view = OnUi([&] { return doc->FirstMapView(); });
  RunCommand(cmd::kExpandAll);

  // Without their dialogs the dialog commands stay disabled.
  Hint(doc, hint::kSetCurrent, m.a);
  {
    KeptDialogEntries kept;
    OnUi([] {
      MapDialogs() = MapDialogEntries();
      return 0;
    });
    for (int command : kDialogCommands) EXPECT_FALSE(Enabled(command)) << command;
  }
  IdleDialogs dialogs;

  // The current object is also what the active view has selected.
  struct State {
    const char* name;
    MapObject* current;
    LINK* link;
  };
  struct Expect {
    bool map, page, gotoRoute, makeRoute, hide, verify;
  };
  const struct {
    State state;
    Expect expect;
  } cases[] = {
      {{"a page, no link", m.a, nullptr}, {true, true, false, false, true, true}},
      {{"the home page", m.home, nullptr}, {true, true, false, false, false, true}},
      {{"an image", m.image, nullptr}, {true, false, false, false, true, true}},
      {{"a link that can be the route", m.c, m.across}, {true, true, true, true, true, true}},
      {{"a link to an ancestor", m.home, m.upward}, {true, true, true, false, false, true}},
      {{"nothing current", nullptr, nullptr}, {true, false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state.name);
    OnUi([&] {
      view->SetCurrentFromHint(c.state.current);
      view->SetCurrentLink(c.state.link);
      return 0;
    });
    for (int command : kMapCommands) EXPECT_EQ(Enabled(command), c.expect.map) << command;
    for (int command : kPageCommands) EXPECT_EQ(Enabled(command), c.expect.page) << command;
    EXPECT_EQ(Enabled(cmd::kGotoMainRoute), c.expect.gotoRoute);
    EXPECT_EQ(Enabled(cmd::kMakeMainRoute), c.expect.makeRoute);
    EXPECT_EQ(Enabled(cmd::kHideObject), c.expect.hide);
    EXPECT_EQ(Enabled(cmd::kVerifyLinks), c.expect.verify);
    for (int command : {cmd::kLabels, cmd::kDisplayOptions, cmd::kSearch, cmd::kLaunchHelper0,
                        cmd::kLaunchHelper9, cmd::kPrint, cmd::kPrintPreview})
      EXPECT_TRUE(Enabled(command)) << command;

    // Busy: every command of the view is disabled.
    OnUi([&] {
      CBusyState busy(true);
      auto enabled = [](int command) { return IsCommandEnabled(TheMainFrame(), command); };
      for (int command : kMapCommands) EXPECT_FALSE(enabled(command)) << command;
      for (int command : kPageCommands) EXPECT_FALSE(enabled(command)) << command;
      for (int command : {cmd::kGotoMainRoute, cmd::kMakeMainRoute, cmd::kVerifyLinks, cmd::kHideObject,
                          cmd::kLabels, cmd::kDisplayOptions, cmd::kSearch, cmd::kLaunchHelper0,
                          cmd::kLaunchHelper9, cmd::kPrint, cmd::kPrintPreview})
        EXPECT_FALSE(enabled(command)) << command;
      return 0;
    });
  }
  Shot("enabling");
}

TEST_F(MapView, LaunchCommandsOpenTheCurrentObjectInTheBrowserOrAHelper) {
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  LaunchRecorder launches;
  // Nothing current: nothing opens.
  OnUi([&] {
    doc->FirstMapView()->SetCurrentFromHint(nullptr);
    return 0;
  });
  RunCommand(cmd::kLaunchHelper0);
  EXPECT_TRUE(launches.Launches().empty());
  CMapTreeCtrl* tree = TreeOf(doc);
  MapObject* page = ObjectLabelled(tree, "Page 3");
  ASSERT_NE(page, nullptr);
  ClickItemOf(tree, page);
  RunCommand(cmd::kLaunchHelper0);
  RunCommand(cmd::kLaunchHelper9);
  RunCommand(cmd::kLaunchHelper0 + 4);
  EXPECT_EQ(launches.Launches(),
            (std::vector<std::pair<MapObject*, int>>{{page, 0}, {page, 9}, {page, 4}}));
}

TEST_F(MapView, CtrlHHidesTheItemAndClosingAsksToSave) {
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  OnUi([&] {
    doc->Modify(false);
    return 0;
  });
  CMapTreeCtrl* tree = TreeOf(doc);
  // The home page has no parent page: not hidden.
  MapObject* home = ObjectLabelled(tree, "Home");
  ClickItemOf(tree, home);
  EXPECT_FALSE(Enabled(cmd::kHideObject));
  const std::vector<std::string> before = Rows(tree);
  if (App().Edition() == 2) {
    RunCommand(cmd::kHideObject);
  } else {
    PressKey('h', wxMOD_CONTROL);
  }
  OnUi([] { return 0; });
  EXPECT_EQ(OnUi([&] { return int(home->bVisible); }), 1);
  EXPECT_FALSE(OnUi([&] { return doc->IsModified(); }));

  MapObject* page = ObjectLabelled(tree, "About");
  ASSERT_NE(page, nullptr);
  ClickItemOf(tree, page);
  EXPECT_TRUE(Enabled(cmd::kHideObject));
  if (App().Edition() == 2) {
    RunCommand(cmd::kHideObject);
  } else {
    PressKey('h', wxMOD_CONTROL);
  }
  ASSERT_TRUE(UiWaitFor([&] { return page->bVisible == 0; }));
  const std::vector<std::string> after = Rows(tree);
  EXPECT_EQ(after.size(), before.size() - 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), "  About"), 0);
  EXPECT_TRUE(OnUi([&] { return doc->IsModified(); }));
  // The tab shows the title as it is, modified or not.
  OnUi([&] {
    doc->Modify(true);  // as wx's own commands mark a document
    EXPECT_EQ(doc->FirstMapView()->GetFrame()->GetLabel(), doc->GetTitle());
    return 0;
  });
  Shot("hidden");

  MessageBoxAnswers boxes(wxID_NO);
  RunCommand(cmd::kFileClose);
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_TRUE(boxes.SeenBoxes()[0].message.StartsWith("Save changes to"));
  EXPECT_TRUE(boxes.SeenBoxes()[0].style & wxCANCEL);
  EXPECT_EQ(MapWindowCount(), 0);
}

TEST_F(MapView, GoToAndMakeMainRouteFollowTheCurrentLink) {
  std::unique_ptr<RouteMap> made = OnUi([] { return std::make_unique<RouteMap>(); });
  RouteMap& m = *made;
  CFenwoldDoc* doc = WindowOf(m.b, "routes");
  ASSERT_NE(doc, nullptr);
  CFenwoldView* view = OnUi([&] { return doc->FirstMapView(); });
  CMapTreeCtrl* tree = TreeOf(doc);
  RunCommand(cmd::kExpandAll);
  const std::vector<std::string> before = Rows(tree);
  // The link item "to c" under b: a click makes its link the current one.
  auto linkItemOf = [&](LINK* link) {
    return OnUi([&]() -> MapObject* {
      for (int i = 0; i < tree->RowCount(); ++i) {
        const CNodeItemRecord* record = tree->GetItemData(tree->ItemAtRow(i));
        if (record && record->EntryObject == link) return record->EntryObject;
      }
      return nullptr;
    });
  };
  ASSERT_NE(linkItemOf(m.across), nullptr) << testing::PrintToString(before);
  ClickItemOf(tree, m.across);
  EXPECT_EQ(OnUi([&] { return view->CurrentLink(); }), m.across);

  // Go to Main Route: c where it hangs, under a.
  RunCommand(cmd::kGotoMainRoute);
  EXPECT_EQ(SelectedObject(tree), m.c);
  EXPECT_EQ(ParentOfSelected(tree), m.a);
  EXPECT_EQ(OnUi([&] { return m.c->ParentPage; }), m.a);

  // Make Main Route: c hangs under b from now on.
  ClickItemOf(tree, m.across);
  OnUi([&] {
    doc->Modify(false);
    return 0;
  });
  RunCommand(cmd::kMakeMainRoute);
  EXPECT_EQ(OnUi([&] { return m.c->ParentPage; }), m.bPage);
  EXPECT_EQ(SelectedObject(tree), m.c);
  EXPECT_EQ(ParentOfSelected(tree), m.bPage);
  // c hangs under b; under a its old route shows as a link item.
  const std::vector<std::string> after = Rows(tree);
  OnUi([&] {
    auto rowOf = [&](MapObject* object) {
      for (int i = 0; i < tree->RowCount(); ++i)
        if (tree->GetItemData(tree->ItemAtRow(i))->Object == object) return i;
      return -1;
    };
    for (PAGE* parent : {m.a, m.bPage}) {
      const int row = rowOf(parent);
      EXPECT_TRUE(row >= 0 && row + 1 < tree->RowCount()) << testing::PrintToString(after);
      if (row < 0 || row + 1 >= tree->RowCount()) continue;
      const CNodeItemRecord* child = tree->GetItemData(tree->ItemAtRow(row + 1));
      EXPECT_EQ(child->Object, m.c) << testing::PrintToString(after);
      EXPECT_EQ(child->bLinkItem, parent == m.a ? 1 : 0) << testing::PrintToString(after);
    }
    return 0;
  });
  EXPECT_TRUE(OnUi([&] { return doc->IsModified(); }));
  Shot("main-route-made");
  OnUi([&] {
    doc->Modify(false);
    return 0;
  });
}

TEST_F(MapView, ExportWritesTheActiveMapAndFromAResultsWindowItsSource) {
  ScratchFolder folder("export");
  MapBuilder first("http://first.example.com/index.html"), second("http://second.example.com/index.html");
  for (MapBuilder* b : {&first, &second}) {
    OnUi([&] {
      const std::string home = b->site->ObjectURL->CanonicalText();
      b->site->HomePage = b->Page(home.c_str());
      b->Child((home.substr(0, home.rfind('/') + 1) + "inside.html").c_str(), b->site->HomePage);
      return 0;
    });
  }
  CFenwoldDoc* one = WindowOf(first, "first");
  CFenwoldDoc* two = WindowOf(second, "second");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  auto exportTo = [&](const std::string& path) {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    RunCommand(cmd::kExport);
    return FileBytes(path);
  };
  Activate(one);
  const std::string ofFirst = exportTo(folder.Path() + "/first.txt");
  EXPECT_NE(ofFirst.find("first.example.com"), std::string::npos);
  EXPECT_EQ(ofFirst.find("second.example.com"), std::string::npos);
  Activate(two);
  const std::string ofSecond = exportTo(folder.Path() + "/second.txt");
  EXPECT_NE(ofSecond.find("second.example.com"), std::string::npos);
  EXPECT_EQ(ofSecond.find("first.example.com"), std::string::npos);

  // A results window of the first map, active: the first map is written.
  OnUi([&] {
    auto list = std::make_unique<ObjectList>();
    lst_Append(list.get(), static_cast<MapObject*>(one->Map()->HomePage));
    one->ShowSearchResults(std::move(list), "first - Search Results");
    return 0;
  });
  ASSERT_EQ(ActiveDoc(), OnUi([&] { return one->ResultsDocument(); }));
  EXPECT_EQ(exportTo(folder.Path() + "/results.txt"), ofFirst);
}

}  // namespace
