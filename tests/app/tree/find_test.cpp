// Finding objects in the tree: revealing an object along its main route,
// a link's target, the page a browser echoes, the domain as title; a
// results window's flat list; a full control; a very deep map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "map_builder.h"
#include "scratch_folder.h"
#include "search/search_query.h"
#include "tree/tree_pictures.h"
#include "tree_fixture.h"
#include "web_map.h"

namespace {

using namespace gui;
using namespace treetest;

// home > level2 > level3 > level4 > level5, each page with a sibling, and
// an orphan whose parent page does not link it.
class TreeFinding : public ::testing::Test {
 protected:
  // The loop makes level2 to level5 in turn, each a child of the one before, so chain[0] is level
  // 2 and chain[3] is level 5. The order matters: the orphan and the extra link refer to chain
  // entries, and the tree is shown last, when the map is complete.
  void SetUp() override {
    OnUi([&] {
      home = b.Page("index.html");
      b.site->HomePage = home;
      PAGE* parent = home;
      for (int level = 2; level <= 5; ++level) {
        const std::string name = "level" + std::to_string(level);
        chain.push_back(b.Child((name + "/index.html").c_str(), parent));
        b.Child((name + "/sibling.html").c_str(), parent);
        parent = chain.back();
      }
      // Marks the pages made so far as analysed, so that working with them in the tree calls for
      // no fetch. The orphan is created after this loop and is not touched by it.
      for (PAGE* page : b.site->Pages) page->bDynamic = 0;
      // Given a parent page but no link from it, unlike the pages made with Child, so there is no
      // route from the home page for the tree to follow.
      orphan = b.Page("orphan.html", chain[0]);
      // A second way to level 4, straight from the home page. The main route to the same page runs
      // through levels 2 and 3, so the tests can tell the page's own item from an item made for
      // this link.
      other = b.Link(home, chain[2], kKindLinkDeeper, "to level 4");
      ShowMap(*tree, *b.site);
      return 0;
    });
  }
  std::vector<Row> Shown() { return OnUi([&] { return Rows(*tree); }); }
  // Null stands for an empty selection, so a test can compare the result with an object directly.
  // With several items selected, this returns the first one's object.
  MapObject* Selected() {
    return OnUi([&]() -> MapObject* {
      const NodeItem item = tree->GetFirstSelected();
      return item ? tree->GetItemData(item)->Object : nullptr;
    });
  }

  // Declared before the window, so the window and its items are destroyed while the map's objects
  // still exist.
  MapBuilder b;
  PAGE* home = nullptr;
  std::vector<PAGE*> chain;  // levels 2 to 5
  PAGE* orphan = nullptr;
  LINK* other = nullptr;
  TreeWindow window;
  CMapTreeCtrl* tree = window.tree;
};

// Revealing must add the ancestors that are missing and nothing beside them. It differs from
// expanding by hand, which would bring in the siblings and change the pages' open flags.
TEST_F(TreeFinding, RevealingAnObjectFourLevelsDownAddsOnlyItsRoute) {
  ASSERT_EQ(Shown().size(), 1u) << "the tree is not collapsed";
  const std::vector<uint8_t> openBefore = OnUi([&] {
    std::vector<uint8_t> open;
    for (PAGE* page : chain) open.push_back(page->bIsOpen);
    return open;
  });
  OnUi([&] {
    tree->RevealObject(chain[3]);
    return 0;
  });
  const std::vector<Row> rows = Shown();
  // Five rows are the home page and the four chain pages. Had the levels been expanded in full,
  // the sibling pages would be here as well.
  ASSERT_EQ(rows.size(), 5u) << Describe(rows);
  EXPECT_EQ(rows[0].object, home);
  for (size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(rows[i + 1].object, chain[i]);
    // The home page has depth 0, so chain[0] is at depth 1 and chain[3] at depth 4.
    EXPECT_EQ(rows[i + 1].depth, int(i + 1));
  }
  EXPECT_EQ(Selected(), chain[3]);
  EXPECT_EQ(OnUi([&] { return tree->SelectedItems().size(); }), 1u);
  // The open flags are part of the map, so showing an object must leave them alone; otherwise a
  // mere search would alter how the map opens later.
  EXPECT_EQ(OnUi([&] {
              std::vector<uint8_t> open;
              for (PAGE* page : chain) open.push_back(page->bIsOpen);
              return open;
            }),
            openBefore);
  Screenshot(tree, "revealed");

  // Shown and selected already: nothing changes.
  const NodeItem selected = OnUi([&] { return tree->GetFirstSelected(); });
  OnUi([&] {
    tree->RevealObject(chain[3]);
    return 0;
  });
  EXPECT_TRUE(Shown() == rows);
  // Comparing the item and not just its object shows that the row was kept, not removed and made
  // again.
  EXPECT_EQ(OnUi([&] { return tree->GetFirstSelected(); }), selected);

  // Another one: the other selection goes.
  OnUi([&] {
    tree->RevealObject(chain[1]);
    return 0;
  });
  EXPECT_EQ(Selected(), chain[1]);
  EXPECT_EQ(OnUi([&] { return tree->SelectedItems().size(); }), 1u);
  // chain[1] is already on the route to chain[3], so the selection moves up and the deeper rows
  // stay.
  EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(TreeFinding, AnObjectWithoutARouteIsReportedAndNothingChanges) {
  OnUi([&] {
    tree->RevealObject(chain[1]);
    return 0;
  });
  const std::vector<Row> before = Shown();
  // Created before the call, because the box comes up while RevealObject runs.
  MessageBoxAnswers boxes;
  OnUi([&] {
    tree->RevealObject(orphan);
    return 0;
  });
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(boxes.SeenBoxes()[0].caption, "Orvale");
  EXPECT_EQ(boxes.SeenBoxes()[0].message, "Can't find object LINK points to!");
  // The route is looked for before the tree is touched: on failure the rows and the earlier
  // selection must both be as they were.
  EXPECT_TRUE(Shown() == before);
  EXPECT_EQ(Selected(), chain[1]);
}

TEST_F(TreeFinding, ALinksTargetIsShownAsSeenFromTheLinksPage) {
  // The main route: the target's own item.
  LINK* mainRoute = OnUi([&] { return PAGE::FindLinkTo(chain[1]->Links[kLinksFirstDiscovery], chain[2]); });
  OnUi([&] {
    tree->ShowLinkTarget(mainRoute);
    return 0;
  });
  EXPECT_EQ(Selected(), chain[2]);
  const NodeItem targetItem = OnUi([&] { return tree->GetFirstSelected(); });
  // An item on the main route has the page itself as its entry, whereas an item made for another
  // link has that link as its entry, as the second half of this test shows.
  EXPECT_EQ(OnUi([&] { return tree->GetItemData(targetItem)->EntryObject; }), chain[2]);

  // Another link (hidden as a child by the display filter): an item of its
  // own under its page, dimmed.
  OnUi([&] {
    tree->ShowLinkTarget(other);
    return 0;
  });
  const NodeItem linkItem = OnUi([&] { return tree->GetFirstSelected(); });
  ASSERT_NE(linkItem, 0u);
  const CNodeItemRecord record = OnUi([&] { return *tree->GetItemData(linkItem); });
  // The item carries two objects: EntryObject is the link it stands for, Object the page at the
  // link's end. Code that needs the page must read Object, since EntryObject can be either.
  EXPECT_EQ(record.EntryObject, other);
  EXPECT_EQ(record.Object, chain[2]);
  EXPECT_EQ(record.bLinkItem, 1);
  EXPECT_EQ(record.bDimmed, 1);
  EXPECT_EQ(record.bExpandable, 1) << "its target has children and the map allows expansion";
  EXPECT_EQ(OnUi([&] { return tree->ItemColour(linkItem); }), 0x808080u);
  EXPECT_EQ(OnUi([&] { return tree->GetItemData(tree->GetRootItem())->Object; }), home);
  // Depth 1 places the item under the home page, where the link is. The target's own item, reached
  // through levels 2 and 3, is at depth 3.
  EXPECT_EQ(OnUi([&] { return tree->DepthOf(linkItem); }), 1);
  EXPECT_EQ(OnUi([&] { return tree->SelectedItems().size(); }), 1u);
  Screenshot(tree, "link-target");

  // Again: the item is found, not made twice.
  const size_t rows = Shown().size();
  OnUi([&] {
    tree->ShowLinkTarget(mainRoute);
    tree->ShowLinkTarget(other);
    return 0;
  });
  // Going to the main route and back adds no row, so both items live side by side and each is
  // found again by its own entry.
  EXPECT_EQ(Shown().size(), rows);
  EXPECT_EQ(OnUi([&] { return tree->GetFirstSelected(); }), linkItem);
}

TEST_F(TreeFinding, FindAndSelectFindsAShownObjectOnly) {
  OnUi([&] {
    tree->RevealObject(chain[3]);
    return 0;
  });
  // chain[1] has a row because it lies on the way to chain[3]. Unlike RevealObject, this call adds
  // no missing items: for the orphan it returns 0 and leaves the selection alone.
  EXPECT_EQ(OnUi([&] { return tree->FindAndSelect(chain[1], 0); }), 1);
  EXPECT_EQ(Selected(), chain[1]);
  EXPECT_EQ(OnUi([&] { return tree->SelectedItems().size(); }), 1u);
  EXPECT_EQ(OnUi([&] { return tree->FindAndSelect(orphan, 0); }), 0);
  EXPECT_EQ(Selected(), chain[1]);
}

TEST_F(TreeFinding, TheDomainBecomesTheDocumentsTitle) {
  OnUi([&] {
    tree->ShowDomainTitle();
    return 0;
  });
  EXPECT_EQ(OnUi([&] { return window.view.titles; }), std::vector<wxString>{"www.example.com"});
}

// Echo texts: which page each selects.
TEST(TreeEchoes, TheEchoedPageIsSelected) {
  ScratchFolder scratch("tree-echo");
  // The blank in the folder name is deliberate. It allows the same file to be echoed once with a
  // literal blank and once as %20.
  const std::string folder = scratch.Path() + "/my site";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/index.html") << "<html><a href=\"page.html\">Page</a></html>";
  std::ofstream(folder + "/page.html") << "<html>page</html>";
  MapBuilder b("http://www.example.com/docs/index.html");
  PAGE* home = nullptr;
  PAGE* guide = nullptr;
  PAGE* query = nullptr;
  PAGE* xNoSlash = nullptr;
  PAGE* drive = nullptr;
  OnUi([&] {
    home = b.Page("index.html");
    b.site->HomePage = home;
    home->bDynamic = 0;
    guide = b.Child("guide", home);
    query = b.Child("a|b.html", home);
    // This page and the next differ only in the trailing slash. An echo ending in x/ matches both,
    // because the slash is ignored, and the page made first is the one selected.
    xNoSlash = b.Child("x", home);
    b.Child("x/", home);
    // A page kept in a folder whose name is a drive letter's.
    drive = b.Child("drive.html", home);
    // The path is interned in the site's own pool. Its C: is matched by the echo's C|, the older
    // way to write a drive in a file address.
    drive->LocalPath = b.site->Pool.Intern("/C:/site/index.html");
    return 0;
  });
  WebMap local = OnUi([&] { return NewLocalTreeMap("local.example", folder, "index.html"); });
  PAGE* localPage = OnUi([&] { return PageAt(*local.site, "http://local.example/page.html"); });
  ASSERT_NE(localPage, nullptr) << "the local page was not found";
  ASSERT_NE(OnUi([&] { return localPage->LocalPath; }), nullptr);

  TreeWindow window;
  TreeWindow localWindow("local");
  const std::string page = OnUi([&] { return std::string(query->ObjectURL->CanonicalText()); });
  // If the canonical text had the bar encoded, the case for a bar in a path would no longer test
  // one, so the test stops here.
  ASSERT_NE(page.find('|'), std::string::npos) << page;
  // Each case names the tree to search, the echo text and the page it should select. The expected
  // page of the row at index 11 is filled in after the table, so a row inserted before it calls
  // for a new index there.
  struct Case {
    const char* name;
    CMapTreeCtrl* tree;
    std::string echo;
    MapObject* selects;  // null: nothing
  } cases[] = {
      {"exact", window.tree, "\"http://www.example.com/docs/guide\",\"text/html\",\"\"", guide},
      {"trailing slash", window.tree, "\"http://www.example.com/docs/guide/\",\"text/html\",\"x\"", guide},
      {"internal parser", window.tree, "\"http://www.example.com/docs/guide\",\"internal/parser\"", guide},
      {"an image", window.tree, "\"http://www.example.com/docs/guide\",\"image/gif\",\"\"", nullptr},
      {"| in a path", window.tree, "\"" + page + "\",\"text/html\"", query},
      {"a drive letter", window.tree, "\"file:///C|/site/index.html\",\"text/html\"", drive},
      {"missing quote", window.tree, "\"http://www.example.com/docs/guide,\"text/html\"", nullptr},
      {"no comma", window.tree, "\"http://www.example.com/docs/guide\" \"text/html\"", nullptr},
      {"no quotes", window.tree, "http://www.example.com/docs/guide,text/html", nullptr},
      {"empty URL", window.tree, "\"\",\"text/html\"", nullptr},
      {"two matching pages", window.tree, "\"http://www.example.com/docs/x/\",\"text/html\"", xNoSlash},
      {"a local file with a blank", localWindow.tree, "\"file://" + folder + "/page.html\",\"text/html\"",
       nullptr},
      {"a local file, percent-encoded", localWindow.tree,
       "\"file://" + scratch.Path() + "/my%20site/page.html\",\"text/html\"", localPage},
  };
  // The literal blank matches too: the echo is compared decoded.
  cases[11].selects = localPage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The map has to belong to the case's tree: the last two cases look for local files, which the
    // other map does not hold.
    SITE* map = c.tree == window.tree ? b.site.get() : local.site.get();
    OnUi([&] {
      ShowMap(*c.tree, *map);
      // A case that expects null passes only with an empty selection at the end, so nothing may be
      // left selected from before the echo.
      c.tree->SelectItem(c.tree->GetRootItem(), 0);
      c.tree->SelectEchoedUrl(c.echo.c_str());
      return 0;
    });
    MapObject* selected = OnUi([&]() -> MapObject* {
      const NodeItem item = c.tree->GetFirstSelected();
      return item ? c.tree->GetItemData(item)->Object : nullptr;
    });
    EXPECT_EQ(selected, c.selects) << c.echo;
  }
  // The page the view shows already is not revealed again.
  OnUi([&] {
    ShowMap(*window.tree, *b.site);
    // With the view already on this page, the echo has to be ignored. ShowMap has just rebuilt the
    // tree and nothing is selected, so a selection below could come only from the echo.
    window.view.current = guide;
    window.tree->SelectEchoedUrl("\"http://www.example.com/docs/guide\",\"text/html\"");
    return 0;
  });
  EXPECT_EQ(OnUi([&] { return window.tree->GetFirstSelected(); }), 0u);
  Screenshot(localWindow.tree, "local");
  OnUi([&] {
    localWindow.tree->DeleteAllItems();
    return 0;
  });
}

// A results window.
TEST(TreeResults, ASearchResultListShowsFlatInOrderAndAnEmptyOneShowsNothing) {
  // Declared ahead of both windows, so the map outlives the items that point into it.
  MapBuilder b;
  TreeWindow source("source");
  TreeWindow results("results");
  std::vector<MapObject*> expected;
  OnUi([&] {
    PAGE* home = b.Page("index.html");
    b.site->HomePage = home;
    home->bDynamic = 0;
    PAGE* a = b.Child("a.html", home);
    a->bDynamic = 0;
    // A page with bInstance 0 counts as not found. It is the third page made, which is why the
    // colour check below looks at row 2.
    b.Child("a/deep.html", a)->bInstance = 0;
    b.Child("b.html", home);
    // An image and not a page, so it must be missing from the hits: four objects are expected
    // although five were made.
    b.Image("logo.gif", home);
    ShowMap(*source.tree, *b.site);
    // Every page, by the search engine.
    struct Hits {
      // The query takes a plain function, so the list cannot be captured and travels through the
      // query's Context instead. A call without a current hit adds nothing.
      static uint32_t Collect(CSearchQuery* query) {
        if (query->CurrentHit) lst_Append(static_cast<ObjectList*>(query->Context), query->CurrentHit);
        return 0;
      }
    };
    auto list = std::make_unique<ObjectList>();
    CSearchQuery query(&Hits::Collect, list.get());
    query.AddCriterion(std::make_unique<CSearchCriterion>(0x301, 0, kOpTextContains, "", false));
    query.Search(*b.site, kScopeEntireMap, nullptr);
    // The hits are copied while the list is still here, since it is moved into the tree a few
    // lines below and this pointer is null from then on.
    for (const lst_Node<MapObject>* node : *list) expected.push_back(node->data);
    // Hint 2, then hint 12 with the list.
    results.tree->DeleteAllItems();
    // The tree takes ownership of the list, which has to be set before RebuildAsList, the call
    // that makes the rows from it.
    results.tree->SetResultList(std::move(list));
    results.tree->RebuildAsList();
    return 0;
  });
  ASSERT_EQ(expected.size(), 4u);
  const std::vector<Row> rows = OnUi([&] { return Rows(*results.tree); });
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].object, expected[i]);
    // a.html and a/deep.html are parent and child in the map, yet both have depth 0: a results
    // window shows the order of the list and no structure.
    EXPECT_EQ(rows[i].depth, 0);
    EXPECT_EQ(rows[i].button, treepic::kNone);
  }
  EXPECT_EQ(rows[2].colour, 0x0000FFu) << "a page not found is red in a results window too";
  // This tree was never passed to ShowMap, but it still reports the map that its results belong
  // to.
  EXPECT_EQ(OnUi([&] { return results.tree->Map(); }), b.site.get());
  Screenshot(results.tree, "results");
  // A results window takes none of the tree operations.
  OnUi([&] {
    // Each of these would rebuild or extend an ordinary tree. Here the rows must stay equal, and
    // FindAndSelect returns 0 even for an object that has a row.
    results.tree->RefreshTree();
    results.tree->ExpandToLevel(0);
    results.tree->RevealObject(expected[2]);
    return 0;
  });
  EXPECT_TRUE(OnUi([&] { return Rows(*results.tree); }) == rows);
  EXPECT_EQ(OnUi([&] { return results.tree->FindAndSelect(expected[1], 0); }), 0);

  // An empty list.
  OnUi([&] {
    results.tree->DeleteAllItems();
    results.tree->SetResultList(std::make_unique<ObjectList>());
    results.tree->RebuildAsList();
    return 0;
  });
  EXPECT_EQ(OnUi([&] { return results.tree->RowCount(); }), 0);
  // An empty list is still a list: the window remains a results window instead of turning back
  // into a tree.
  EXPECT_TRUE(OnUi([&] { return results.tree->IsResultsWindow(); }));
  Screenshot(results.tree, "empty");
}

// A control that takes only a few items.
TEST(TreeFull, TheUserIsToldAndTheItemsSoFarStay) {
  MapBuilder b;
  TreeWindow window;
  CMapTreeCtrl* tree = window.tree;
  OnUi([&] {
    PAGE* home = b.Page("index.html");
    b.site->HomePage = home;
    home->bDynamic = 0;
    // Eight children and the home page make nine objects for the five places set below, so both
    // cases run out of room part of the way.
    for (int i = 0; i < 8; ++i) b.Child(("page" + std::to_string(i) + ".html").c_str(), home);
    tree->SetCapacityForTesting(5);
    return 0;
  });
  struct Case {
    const char* name;
    std::function<void()> run;
    int rows;
  } cases[] = {
      {"expanding", [&] { ShowMap(*tree, *b.site), tree->ExpandToLevel(1); }, 5},
      {"a results list",
       [&] {
         auto list = std::make_unique<ObjectList>();
         for (PAGE* page : b.site->Pages) lst_Append(list.get(), static_cast<MapObject*>(page));
         // The case before left the control full, and its five places have to be given back before
         // the list can fill them again.
         tree->DeleteAllItems();
         tree->SetResultList(std::move(list));
         tree->RebuildAsList();
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so exactly one box is expected per run: the filling must stop at
    // the first item that does not fit, not report each of the four left over.
    MessageBoxAnswers boxes;
    OnUi([&] {
      c.run();
      return 0;
    });
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, "ERROR");
    EXPECT_EQ(boxes.SeenBoxes()[0].message, "Window Full -- Too Many Nodes");
    EXPECT_EQ(OnUi([&] { return tree->RowCount(); }), c.rows);
    EXPECT_EQ(OnUi([&] { return tree->ItemCount(); }), size_t(c.rows));
    // Every block was let go: the room left is the room left.
    EXPECT_EQ(OnUi([&] { return tree->AllocItems(1); }), 0u);
    Screenshot(tree, c.name);
  }
  OnUi([&] {
    tree->DeleteAllItems();
    return 0;
  });
  // Asking for all five places at once shows that deleting the items returned the whole capacity,
  // not just part of it.
  EXPECT_NE(OnUi([&] { return tree->AllocItems(5); }), 0u) << "the room came back";
}

// A chain of pages deeper than any call stack.
TEST(TreeDeepMap, AChainOfAHundredThousandPagesIsWalkedWithoutRecursion) {
  MapBuilder b;
  TreeWindow window;
  CMapTreeCtrl* tree = window.tree;
  // Deep enough that one nested call per level would risk exhausting the stack, so building,
  // refreshing, searching and deleting all have to walk the chain in loops.
  constexpr int kPages = 100000;
  PAGE* last = nullptr;
  OnUi([&] {
    PAGE* page = b.Page("index.html");
    b.site->HomePage = page;
    page->bDynamic = 0;
    for (int i = 1; i < kPages; ++i) {
      PAGE* child = b.Page(("p" + std::to_string(i) + ".html").c_str(), page);
      // The page is given its parent above, but the tree goes down by links, so each step also
      // needs a first-discovery link to be reachable.
      b.Link(page, child, kKindLinkFirstDiscovery);
      child->bDynamic = 0;
      page = child;
    }
    last = page;
    ShowMap(*tree, *b.site);
    // Level 0 sets no limit: the row count below equals the number of pages, so the whole chain
    // was opened.
    tree->ExpandToLevel(0);
    return 0;
  }, std::chrono::seconds(300));
  EXPECT_EQ(OnUi([&] { return tree->RowCount(); }), kPages);
  OnUi([&] {
    // Hiding the last page takes away exactly one row, as it has no children: 100000 rows become
    // 99999.
    last->bVisible = 0;
    tree->RefreshTree();
    tree->RefreshAllText();
    return 0;
  }, std::chrono::seconds(300));
  EXPECT_EQ(OnUi([&] { return tree->RowCount(); }), kPages - 1);
  // The hidden page has no row any more, so its parent is now the deepest item that can be found.
  PAGE* deepest = OnUi([&] { return last->ParentPage; });
  EXPECT_EQ(OnUi([&] { return tree->FindAndSelect(deepest, 0); }, std::chrono::seconds(300)), 1);
  // The home page is at depth 0 and page number n at depth n. The last page is 99999 and its
  // parent 99998, which is kPages - 2.
  EXPECT_EQ(OnUi([&] { return tree->DepthOf(tree->GetFirstSelected()); }), kPages - 2);
  Screenshot(tree, "deepest");
  OnUi([&] {
    tree->RebuildFromRoot();
    return 0;
  }, std::chrono::seconds(300));
  // The rebuild brings back the full open chain, not just the top item, and the hidden page stays
  // out.
  EXPECT_EQ(OnUi([&] { return tree->RowCount(); }), kPages - 1);
  OnUi([&] {
    // Deletion has to cope with the full depth too. Doing it here puts it under test while the map
    // still exists, instead of leaving it to the window's destruction.
    tree->DeleteAllItems();
    return 0;
  });
}

}  // namespace
