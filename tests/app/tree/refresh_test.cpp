// The shown tree following the model: refreshed after a change (an object
// hidden, an exploration, a display filter change) it equals the tree
// rebuilt from scratch, keeps the items that are still there and the
// selection; the expanded state goes through a save and a read; expanding
// to a level opens the analysed pages and asks the server for nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "document/save_filter.h"
#include "filters/label_set.h"
#include "tree/tree_pictures.h"
#include "tree_fixture.h"

namespace {

using namespace gui;
using namespace treetest;

// An item by what it shows and where: its parent's key, the entry
// object and the show-source flag.
using ItemKey = std::tuple<NodeItem, const MapObject*, uint8_t>;

// The key leaves the parent out, and one entry can stand in several places, so each key holds all
// its handles in row order.
std::map<std::pair<const MapObject*, uint8_t>, std::vector<NodeItem>> ItemsByEntry(CMapTreeCtrl& tree) {
  std::map<std::pair<const MapObject*, uint8_t>, std::vector<NodeItem>> items;
  for (const Row& row : Rows(tree)) items[{row.entry, row.showSource}].push_back(row.item);
  return items;
}

// Two children of one item never stand for the same entry.
std::string Duplicates(CMapTreeCtrl& tree) {
  // Returns the labels of the repeated items, one per line, so an empty string means there are
  // none and a failure names the culprits.
  std::string found;
  // The 0 stands for the top level, which has no parent item; for it the walk starts at the root
  // item and goes on through its siblings.
  std::vector<NodeItem> parents{0};
  for (const Row& row : Rows(tree)) parents.push_back(row.item);
  for (NodeItem parent : parents) {
    std::set<std::pair<const MapObject*, uint8_t>> seen;
    for (NodeItem child = parent ? tree.GetFirstChild(parent) : tree.GetRootItem(); child;
         child = tree.GetNextSibling(child)) {
      const CNodeItemRecord* record = tree.GetItemData(child);
      // The flag is part of the key because a self link may rightly appear twice under one page,
      // once as a link and once as a route.
      if (!seen.insert({record->EntryObject, record->bShowSource}).second)
        found += std::string(tree.GetItemText(child)) + "\n";
    }
  }
  return found;
}

class TreeRefreshing : public ::testing::Test {
 protected:
  // A member of the fixture, so the server outlives the maps and windows that the test bodies hold
  // as locals.
  TreeSite site;
};

// Runs five rounds, two displays by three changes less the one skipped, each with a new map and
// window. Every round changes the model, refreshes, checks what was kept, then rebuilds and
// compares.
TEST_F(TreeRefreshing, ARefreshedTreeEqualsARebuiltOneAndKeepsItsItemsAndSelection) {
  struct Display {
    const char* name;
    bool linksAndRoutes;
  } displays[] = {{"pages", false}, {"links and routes", true}};
  // The seen check is there so that a round cannot pass merely because the change had no effect:
  // an unchanged tree would equal its rebuilt self as well.
  struct Change {
    const char* name;
    std::function<void(SITE&)> apply;
    std::function<bool(CMapTreeCtrl&, SITE&)> seen;  // the change shows
  };
  // The lambdas below hold these strings by reference, so they have to live as long as the array.
  const std::string b = site.Url("/b.html");
  const std::string a2 = site.Url("/a2.html");
  const Change changes[] = {
      {"hide a page",
       [&](SITE& map) { PageAt(map, b)->bVisible = 0; },
       [&](CMapTreeCtrl& tree, SITE& map) {
         for (const Row& row : Rows(tree))
           if (row.entry == PageAt(map, b)) return false;
         return true;
       }},
      {"explore a level more", [](SITE& map) { ExploreTo(map, 3); },
       [&](CMapTreeCtrl& tree, SITE& map) {
         const NodeItem item = ItemOf(tree, PageAt(map, a2));
         // The map was explored to level 2, which finds a2.html without analysing it; level 3
         // analyses it, and the flag in its item has to follow.
         return item && tree.GetItemData(item)->bNotAnalysed == 0;
       }},
      {"links shown", [](SITE& map) { ShowLinks(map); },
       [](CMapTreeCtrl& tree, SITE&) {
         // Routes are link items too, so a row counts as a link only without the show-source flag.
         for (const Row& row : Rows(tree))
           if (row.linkItem && !row.showSource) return true;
         return false;
       }},
  };
  for (const Display& display : displays) {
    for (const Change& change : changes) {
      // This display already shows links, so the change would do nothing.
      if (display.linksAndRoutes && std::string(change.name) == "links shown") continue;
      SCOPED_TRACE(std::string(display.name) + ", " + change.name);
      OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
      TreeWindow window;
      CMapTreeCtrl& tree = *window.tree;
      PAGE* a = nullptr;
      OnUi([&] {
        ExploreTo(*map.site, 2);
        if (display.linksAndRoutes) {
          ShowLinks(*map.site);
          ShowRoutes(*map.site);
        }
        ShowMap(tree, *map.site);
        // Opens everything that can open, so that the refresh has many items to keep.
        tree.ExpandToLevel(0);
        a = PageAt(*map.site, site.Url("/a.html"));
        return 0;
      });
      // The user selects a page that stays.
      const NodeItem selected = OnUi([&] { return ItemOf(tree, a); });
      ASSERT_NE(selected, 0u);
      ClickItem(window.tree, selected, Part::kLabel);
      ASSERT_TRUE(UiWaitFor([&] { return tree.IsSelected(selected); }));
      // Taken after the click and before the change, as the reference for which handles must
      // survive.
      const auto before = OnUi([&] { return ItemsByEntry(tree); });
      const size_t rowsBefore = OnUi([&] { return Rows(tree).size(); });
      const std::string shot = std::string(display.name) + "-" + change.name;
      Screenshot(window.tree, shot + "-before");

      OnUi([&] {
        change.apply(*map.site);
        // Drops what the click made the view record, so that the broadcasts checked below come
        // from the refresh alone: exactly one, for the selected page.
        window.view.Forget();
        tree.RefreshTree();
        return 0;
      });
      EXPECT_TRUE(OnUi([&] { return change.seen(tree, *map.site); })) << "the change does not show";
      const std::vector<Row> refreshed = OnUi([&] { return Rows(tree); });
      EXPECT_NE(refreshed.size(), 0u);
      EXPECT_EQ(OnUi([&] { return Duplicates(tree); }), "");
      // Items still there keep their handles.
      size_t kept = 0;
      for (const Row& row : refreshed) {
        auto old = before.find({row.entry, row.showSource});
        // Rows the change brought in have no earlier handle to compare with.
        if (old == before.end()) continue;
        // Any earlier handle of the same entry will do, since the key does not tell under which
        // parent it stood.
        const bool same = std::find(old->second.begin(), old->second.end(), row.item) != old->second.end();
        EXPECT_TRUE(same) << row.text << " was made again";
        kept += same;
      }
      // The loop passes over entries it does not find, so it alone would accept a tree full of new
      // ones. With 20 rows before, at least 11 must have been kept.
      EXPECT_GT(kept, rowsBefore / 2);
      EXPECT_TRUE(OnUi([&] { return tree.IsValid(selected) && tree.IsSelected(selected); }));
      EXPECT_EQ(OnUi([&] { return tree.SelectedItems().size(); }), 1u);
      EXPECT_EQ(OnUi([&] { return window.view.broadcasts; }), std::vector<MapObject*>{a});
      Screenshot(window.tree, shot + "-refreshed");

      OnUi([&] {
        // Done last because the rebuild is free to make all items again; the handles had to be
        // checked before it.
        tree.RebuildFromRoot();
        return 0;
      });
      const std::vector<Row> rebuilt = OnUi([&] { return Rows(tree); });
      EXPECT_TRUE(refreshed == rebuilt) << "refreshed:\n"
                                    << Describe(refreshed) << "rebuilt:\n"
                                    << Describe(rebuilt);
    }
  }
}

// The home page holds a link to its own anchor, so it is both source and target. With links and
// routes shown, the same entry gives two rows under one parent that differ only in showSource, and
// a refresh must not merge or swap them.
TEST_F(TreeRefreshing, ASelfLinkShownAsLinkAndAsRouteKeepsBothItems) {
  OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  TreeWindow window;
  CMapTreeCtrl& tree = *window.tree;
  LINK* self = OnUi([&] {
    ShowLinks(*map.site);
    ShowRoutes(*map.site);
    ShowMap(tree, *map.site);
    // Level 1 opens the home page alone, which is enough to show both rows.
    tree.ExpandToLevel(1);
    return map.site->HomePage->Links[kLinksWithinPage].head->data;
  });
  ASSERT_NE(self, nullptr);
  auto itemsOf = [&] {
    std::vector<Row> found;
    for (const Row& row : Rows(tree))
      if (row.entry == self) found.push_back(row);
    return found;
  };
  const std::vector<Row> before = OnUi(itemsOf);
  ASSERT_EQ(before.size(), 2u) << OnUi([&] { return Describe(Rows(tree)); });
  EXPECT_NE(before[0].showSource, before[1].showSource);
  // The second round refreshes a tree that was itself refreshed. Comparing by position checks that
  // the two rows keep their order as well as their handles.
  for (int round = 0; round < 2; ++round) {
    OnUi([&] {
      tree.RefreshTree();
      return 0;
    });
    const std::vector<Row> after = OnUi(itemsOf);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].item, before[0].item);
    EXPECT_EQ(after[1].item, before[1].item);
  }
  Screenshot(window.tree, "self-link");
}

TEST_F(TreeRefreshing, TheExpandedStateGoesThroughASaveAndARead) {
  const std::string path = std::string(ORVALE_BINARY_DIR) + "/tree-expanded-state.vtl";
  // Filled inside the block and read after it. By then the first map is gone, and the object
  // pointers in these rows with it, so only text, depth and button may be compared later.
  std::vector<Row> shown;
  PAGE* a = nullptr;
  PAGE* b = nullptr;
  {
    // The block ends the first map and its window before the file is read, so nothing in the
    // second half can come from them.
    OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
    TreeWindow window;
    CMapTreeCtrl& tree = *window.tree;
    OnUi([&] {
      ExploreTo(*map.site, 3);
      ShowMap(tree, *map.site);
      tree.ExpandToLevel(0);
      a = PageAt(*map.site, site.Url("/a.html"));
      b = PageAt(*map.site, site.Url("/b.html"));
      return 0;
    });
    // The user closes one page.
    const NodeItem bItem = OnUi([&] { return ItemOf(tree, b); });
    // A page without shown children would look closed already, and the click would prove nothing.
    ASSERT_NE(OnUi([&] { return tree.GetFirstChild(bItem); }), 0u);
    ClickItem(window.tree, bItem, Part::kButton);
    ASSERT_TRUE(UiWaitFor([&] { return tree.GetFirstChild(bItem) == 0; }));
    // Closing an item has to reach the page itself, because the map is what gets written, not the
    // tree.
    EXPECT_EQ(OnUi([&] { return int(b->bIsOpen); }), 0);
    shown = OnUi([&] { return Rows(tree); });
    Screenshot(window.tree, "saved");
    ASSERT_EQ(OnUi([&] {
                // The save filter is applied before the map is written.
                PrepareForSave(CurrentSaveFilter());
                return map.site->WriteMap(path.c_str(), 0, nullptr, nullptr);
              }),
              0);
  }
  auto read = std::make_unique<SITE>();
  std::unique_ptr<SERVER> server;
  ASSERT_EQ(OnUi([&] { return read->ReadMap(path.c_str(), nullptr, nullptr); }), 0);
  // The server object that comes with the map is owned here, just as NewMapOf takes it over for a
  // new map.
  server.reset(read->Server);
  TreeWindow window;
  CMapTreeCtrl& tree = *window.tree;
  OnUi([&] {
    // There is no ExpandToLevel here: whatever is open now was opened from the state in the file.
    ShowMap(tree, *read);
    return 0;
  });
  const std::vector<Row> reopened = OnUi([&] { return Rows(tree); });
  // Both lists are indexed by the same i below, so a different length ends the test.
  ASSERT_EQ(reopened.size(), shown.size()) << "saved:\n" << Describe(shown) << "reopened:\n" << Describe(reopened);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(reopened[i].text, shown[i].text);
    EXPECT_EQ(reopened[i].depth, shown[i].depth);
    EXPECT_EQ(reopened[i].button, shown[i].button);
  }
  // The pages are looked up again by address, since a and b pointed into the first map.
  PAGE* readA = OnUi([&] { return PageAt(*read, site.Url("/a.html")); });
  PAGE* readB = OnUi([&] { return PageAt(*read, site.Url("/b.html")); });
  EXPECT_NE(OnUi([&] { return tree.GetFirstChild(ItemOf(tree, readA)); }), 0u) << "an open page stayed closed";
  EXPECT_EQ(OnUi([&] { return tree.GetFirstChild(ItemOf(tree, readB)); }), 0u) << "a closed page opened";
  Screenshot(window.tree, "reopened");
  OnUi([&] {
    // Empties the tree while the objects its items refer to still exist.
    tree.DeleteAllItems();
    return 0;
  });
  std::filesystem::remove(path);
}

TEST_F(TreeRefreshing, ExpandingToALevelOpensAnalysedPagesOnlyAndAsksForNothing) {
  OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  TreeWindow window;
  CMapTreeCtrl& tree = *window.tree;
  OnUi([&] {
    ExploreTo(*map.site, 2);
    ShowLinks(*map.site);
    // Allows link items to open, so that the check below that none did has a meaning.
    map.site->bAllowExpansion = 1;
    ShowMap(tree, *map.site);
    return 0;
  });
  // Counted after the exploration, which does ask the server; from here on the number must not
  // grow.
  const size_t requests = site.server.Requests().size();
  struct Case {
    int depth;
    int deepest;  // depth (from 0) of the deepest open item
  } cases[] = {{2, 1}, {0, 1}, {1, 0}};
  // Depth 2 opens rows at depths 0 and 1. Depth 0 has no limit but also stops at 1, since the
  // pages below are not analysed. Depth 1 comes last and has to close what was open, leaving only
  // the home page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    OnUi([&] {
      // Cleared in each round, so the 1 expected afterwards was set by this call.
      map.site->bModified = 0;
      tree.ExpandToLevel(c.depth);
      return 0;
    });
    EXPECT_EQ(OnUi([&] { return int(map.site->bModified); }), 1);
    // Starts at -1 so that a tree with nothing open differs from one with only the root open,
    // which gives 0.
    int deepestOpen = -1;
    for (const Row& row : OnUi([&] { return Rows(tree); })) {
      const bool open = OnUi([&] { return tree.GetFirstChild(row.item) != 0; });
      // A copy, so that its fields can be read after the call to the UI thread has ended.
      const CNodeItemRecord record = OnUi([&] { return *tree.GetItemData(row.item); });
      if (open) {
        deepestOpen = std::max(deepestOpen, row.depth);
        EXPECT_EQ(record.bLinkItem, 0) << row.text << ": a link item opened";
        EXPECT_EQ(OnUi([&] { return int(AsDocument(record.Object)->bDynamic); }), 0) << row.text;
      } else if (row.linkItem == 0 && (c.depth == 0 || row.depth + 1 <= c.depth)) {
        // Every analysed page with children, within the depth, is open.
        PAGE* page = As<PAGE>(record.Object);
        if (page && !page->bDynamic) {
          EXPECT_FALSE(OnUi([&] { return page->HasVisibleChildren(map.site->DisplayFilter); })) << row.text;
        }
      }
    }
    EXPECT_EQ(deepestOpen, c.deepest);
    EXPECT_TRUE(OnUi([&] { return tree.IsSelected(tree.GetRootItem()); }));
    Screenshot(window.tree, "level-" + std::to_string(c.depth));
  }
  EXPECT_EQ(site.server.Requests().size(), requests) << "expanding asked the server";
}

TEST_F(TreeRefreshing, ExpandingFromHereOpensTheSelectedPageToTheDepthAsked) {
  OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  TreeWindow window;
  CMapTreeCtrl& tree = *window.tree;
  PAGE* a = nullptr;
  PAGE* a1 = nullptr;
  OnUi([&] {
    // Deep enough that a1.html and the pages below it are analysed; otherwise they could not open
    // at any depth.
    ExploreTo(*map.site, 4);
    ShowMap(tree, *map.site);
    tree.ExpandToLevel(1);
    a = PageAt(*map.site, site.Url("/a.html"));
    a1 = PageAt(*map.site, site.Url("/a1.html"));
    return 0;
  });
  const NodeItem item = OnUi([&] { return ItemOf(tree, a); });
  struct Case {
    int depth;
    bool a1Open;
  } cases[] = {{1, false}, {2, true}, {0, true}};
  // Depth 1 opens the selected page only, 2 opens its children as well, and 0 goes all the way.
  // The tree is not reset between rounds, so the cases run from the shallowest to the deepest.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    OnUi([&] {
      // ExpandFromHere takes no item and works from the selection, so the old one is removed and
      // the page selected first.
      tree.SelectItem(tree.GetFirstSelected(), 0);
      tree.SelectItem(item, 1);
      tree.ExpandFromHere(c.depth);
      return 0;
    });
    EXPECT_EQ(OnUi([&] { return ChildLabels(tree, item); }), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(OnUi([&] { return tree.GetFirstChild(ItemOf(tree, a1)) != 0; }), c.a1Open);
    EXPECT_TRUE(OnUi([&] { return tree.IsSelected(item); }));
  }
  Screenshot(window.tree, "from-here");
}

TEST_F(TreeRefreshing, LabelsFollowTheLabelSet) {
  OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  TreeWindow window;
  CMapTreeCtrl& tree = *window.tree;
  OnUi([&] {
    ShowMap(tree, *map.site);
    tree.ExpandToLevel(1);
    return 0;
  });
  const NodeItem a = OnUi([&] { return ItemOf(tree, PageAt(*map.site, site.Url("/a.html"))); });
  // The page has no title; its label is the text of the link that leads to it.
  EXPECT_EQ(OnUi([&] { return std::string(tree.GetItemText(a)); }), "Section A");
  const std::vector<NodeItem> before = OnUi([&] {
    std::vector<NodeItem> items;
    for (const Row& row : Rows(tree)) items.push_back(row.item);
    return items;
  });
  OnUi([&] {
    map.site->LabelSet.SetLabels(0x300, kLabelFullUrl, kLabelName, true);  // pages by their URL
    tree.RefreshAllText();
    return 0;
  });
  EXPECT_EQ(OnUi([&] { return std::string(tree.GetItemText(a)); }), site.Url("/a.html"));
  // The text is kept in the item's record too, and both have to change.
  EXPECT_EQ(OnUi([&] { return std::string(tree.GetItemData(a)->LabelText); }), site.Url("/a.html"));
  const std::vector<NodeItem> after = OnUi([&] {
    std::vector<NodeItem> items;
    for (const Row& row : Rows(tree)) items.push_back(row.item);
    return items;
  });
  // The same handles in the same order show that only the texts were replaced.
  EXPECT_EQ(after, before) << "labels were refreshed by making items again";
  Screenshot(window.tree, "urls");
}

TEST_F(TreeRefreshing, TheCurrentObjectGoesWithTheWindowOfItsMap) {
  OwnedMap first = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  OwnedMap second = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  // Held by pointer so that the last case can destroy this window while the other one stays.
  auto one = std::make_unique<TreeWindow>("one");
  TreeWindow two("two");
  EXPECT_EQ(CMapTreeCtrl::SharedCount(), 2);
  OnUi([&] {
    ShowMap(*one->tree, *first.site);
    ShowMap(*two.tree, *second.site);
    return 0;
  });
  // Ending a window clears the shared current object only if it belongs to that window's map, as
  // the first case shows with an object of the other map. The destroying case must stay last,
  // because there is no window one after it.
  struct Case {
    const char* name;
    std::function<void()> end;  // of window one
    MapObject* current;
    bool cleared;
  } cases[] = {
      {"the other map's object stays", [&] { one->tree->DeleteAllItems(); }, second.site->HomePage, false},
      {"emptied", [&] { one->tree->DeleteAllItems(); }, first.site->HomePage, true},
      {"destroyed", [&] { one.reset(); }, first.site->HomePage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnUi([&] {
      // The case before may have emptied the window, so it gets its map back.
      if (one) ShowMap(*one->tree, *first.site);
      CMapTreeCtrl::SetCurrentObject(c.current);
      return 0;
    });
    c.end();
    EXPECT_EQ(OnUi([] { return CMapTreeCtrl::CurrentObject(); }), c.cleared ? nullptr : c.current);
  }
  EXPECT_EQ(CMapTreeCtrl::SharedCount(), 1);
}

}  // namespace
