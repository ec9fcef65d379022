// Expanding a map's items as the user does: the home page's children in
// the engine's order, a page not analysed yet fetched and filled, a slow
// page that shields the program while the tree itself still answers, and a
// page that is not there.
#include <gtest/gtest.h>

#include "core/busy_state.h"
#include "display/display_entry.h"
#include "frame/main_frame.h"
#include "tree/tree_pictures.h"
#include "tree_fixture.h"

namespace {

using namespace gui;
using namespace treetest;

// The labels the engine lists under a page, in its order.
std::vector<std::string> EngineLabels(PAGE* page) {
  std::vector<std::string> labels;
  // A list that tests false leaves the labels empty, so a page without children compares equal to
  // an item without child rows. The flag comes from the map's own bAllowExpansion, and the result
  // can match the tree's rows only as long as the tree lists with the same flags.
  if (auto list = page->ListChildren(
          ListingFlags().With(Listing::kLinksAsTargets, page->site->bAllowExpansion))) {
    for (DisplayEntry* entry : *list) {
      const MapObject* shown = entry->EntryObject;
      labels.push_back(NodeLabelText(shown, entry->bShowSource));
    }
  }
  return labels;
}

// The members depend on their order. The map is built from the site's address, and the tree
// pointer is taken from the window. Destruction runs the other way, so the window and its items go
// before the map whose objects those items point to, and the test server goes last.
class TreeExpanding : public ::testing::Test {
 protected:
  TreeSite site;
  OwnedMap map = OnUi([&] { return NewMapOf(site.Url("/index.html")); });
  TreeWindow window;
  CMapTreeCtrl* tree = window.tree;
};

TEST_F(TreeExpanding, TheHomePagesButtonShowsItsChildrenInTheEnginesOrder) {
  ASSERT_TRUE(map.site && map.site->HomePage);
  OnUi([&] {
    ShowEveryType(*map.site);
    // Cleared before ShowMap, because the flag belongs to the page and not to the tree: the test
    // needs a closed top item to begin with.
    map.site->HomePage->bIsOpen = 0;
    ShowMap(*tree, *map.site);
    return 0;
  });
  const NodeItem top = OnUi([&] { return tree->GetRootItem(); });
  ASSERT_NE(top, 0u);
  EXPECT_EQ(OnUi([&] { return tree->RowCount(); }), 1) << "the top item opened by itself";
  EXPECT_EQ(OnUi([&] { return tree->BitmapOfPicture(tree->ItemButton(top)); }), treepic::kCollapsed);
  Screenshot(tree, "closed");

  // Counted before the click, so that an equal count afterwards proves the children came from the
  // analysis already held in the map.
  const size_t requests = site.server.Requests().size();
  ClickItem(tree, top, Part::kButton);
  // A click is handled some time after it is sent, so the test polls for the first child. Stopping
  // here on failure keeps the later checks from comparing a tree that never opened.
  ASSERT_TRUE(UiWaitFor([&] { return tree->GetFirstChild(top) != 0; })) << "the click did not expand";
  const std::vector<std::string> expected = OnUi([&] { return EngineLabels(map.site->HomePage); });
  EXPECT_EQ(OnUi([&] { return ChildLabels(*tree, top); }), expected);
  // Two empty lists would also compare equal; the lower bound makes sure that the comparison above
  // had something to compare.
  EXPECT_GE(expected.size(), 8u);
  EXPECT_EQ(site.server.Requests().size(), requests) << "an analysed page was fetched again";
  EXPECT_EQ(OnUi([&] { return tree->BitmapOfPicture(tree->ItemButton(top)); }), treepic::kCollapsed)
      << "the button set stays (it draws the open box while the item has children)";
  // Opening by hand is written back to the page and marks the map as modified, so an expansion
  // changes the document and not just the display.
  EXPECT_TRUE(OnUi([&] { return map.site->HomePage->bIsOpen == 1 && map.site->bModified == 1; }));
  EXPECT_TRUE(OnUi([&] { return tree->IsSelected(top); }));
  EXPECT_EQ(OnUi([&] { return window.view.current; }), map.site->HomePage);
  Screenshot(tree, "open");

  // The same button again: closed, the object's open flag cleared.
  AwaitDoubleClickTime();
  // The wait before this click keeps it from being joined with the first one into a double click.
  ClickItem(tree, top, Part::kButton);
  // Closing removes the child items instead of hiding them, which is why the first child becomes
  // 0.
  ASSERT_TRUE(UiWaitFor([&] { return tree->GetFirstChild(top) == 0; }));
  EXPECT_EQ(OnUi([&] { return int(map.site->HomePage->bIsOpen); }), 0);
}

TEST_F(TreeExpanding, APageNotAnalysedIsFetchedWhenItsItemIsExpanded) {
  OnUi([&] {
    ShowMap(*tree, *map.site);
    // The pages under the home page have no items until this level is opened, and ItemOf below
    // needs one for a.html.
    tree->ExpandToLevel(1);
    return 0;
  });
  PAGE* a = OnUi([&] { return PageAt(*map.site, site.Url("/a.html")); });
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(OnUi([&] { return int(a->bDynamic); }), 1);
  const NodeItem item = OnUi([&] { return ItemOf(*tree, a); });
  ASSERT_NE(item, 0u);
  EXPECT_EQ(OnUi([&] { return tree->BitmapOfPicture(tree->ItemButton(item)); }), treepic::kNotAnalysed);
  // Starting from zero requests lets the count of 1 below be credited to the click alone: neither
  // showing the map nor opening the first level may fetch the page.
  ASSERT_EQ(site.RequestsFor("/a.html"), 0u);

  ClickItem(tree, item, Part::kButton);
  ASSERT_TRUE(UiWaitFor([&] { return tree->GetFirstChild(item) != 0; }));
  EXPECT_EQ(site.RequestsFor("/a.html"), 1u);
  EXPECT_EQ(OnUi([&] { return ChildLabels(*tree, item); }), OnUi([&] { return EngineLabels(a); }));
  EXPECT_EQ(OnUi([&] { return tree->BitmapOfPicture(tree->ItemButton(item)); }), treepic::kCollapsed);
  EXPECT_EQ(OnUi([&] { return tree->ItemColour(item); }), 0u) << "a page found is drawn black";
  EXPECT_EQ(OnUi([&] { return tree->GetItemData(item)->bNotAnalysed; }), 0);
  Screenshot(tree, "filled");
}

// Both rounds use the same page and item. That works because a cancelled fetch must leave the page
// as it was, so the second round also tests that the first one left nothing behind.
TEST_F(TreeExpanding, WhileASlowPageIsFetchedASecondExpansionBeepsACloseIsRefusedAndEscapeCancels) {
  TestRoute slow;
  slow.body = "<html><body><a href=\"b1.html\">late</a></body></html>";
  slow.delayMs = 10000;  // far longer than the test takes to cancel it
  site.server.Route("/slow.html", slow);
  OnUi([&] {
    ShowMap(*tree, *map.site);
    tree->ExpandToLevel(1);
    return 0;
  });
  PAGE* slowPage = OnUi([&] { return PageAt(*map.site, site.Url("/slow.html")); });
  PAGE* a = OnUi([&] { return PageAt(*map.site, site.Url("/a.html")); });
  ASSERT_TRUE(slowPage && a);
  const NodeItem slowItem = OnUi([&] { return ItemOf(*tree, slowPage); });
  const NodeItem aItem = OnUi([&] { return ItemOf(*tree, a); });
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  // Both watchers are created before the first click, so a beep or a message box in either round
  // is noticed.
  BeepCounter beeps;
  MessageBoxAnswers boxes;

  struct Round {
    const char* name;
    std::function<void()> cancel;
  } rounds[] = {
      {"close", [&] { X().Close(XWindowOf(frame)); }},
      {"escape", [] { PressKey(WXK_ESCAPE); }},
  };
  // The server's count runs on across the rounds: the first waits for 1 request, the second for 2.
  size_t requests = 0;
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.name);
    ClickItem(tree, slowItem, Part::kButton);
    // Waiting until the request has reached the server, and then until the busy state is up, makes
    // sure the cancel strikes a fetch that is really under way.
    ASSERT_TRUE(WaitFor([&] { return site.RequestsFor("/slow.html") == requests + 1; }));
    ++requests;
    ASSERT_TRUE(WaitFor([] { return OnUi([] { return CBusyState::Active() != nullptr; }); }));
    Screenshot(tree, std::string("fetching-") + round.name);

    // The tree still takes clicks: a second expansion only beeps.
    const int before = beeps.Count();
    // This page is not analysed either, so expanding it would need a fetch of its own. The zero
    // requests below show that it was refused and not merely put behind the slow one.
    ClickItem(tree, aItem, Part::kButton);
    ASSERT_TRUE(WaitFor([&] { return beeps.Count() == before + 1; })) << "no beep";
    EXPECT_EQ(site.RequestsFor("/a.html"), 0u) << "the second expansion went on";
    EXPECT_EQ(OnUi([&] { return tree->GetFirstChild(aItem); }), 0u);

    round.cancel();
    // The limit of 20 seconds exceeds the 10 second delay, so a late answer could also end the
    // busy state. The checks on bDynamic and on the children below tell a cancelled fetch from a
    // finished one.
    ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }, std::chrono::seconds(20)));
    EXPECT_TRUE(OnUi([&] { return TheMainFrame() && TheMainFrame()->IsShown(); })) << "the close went on";
    // Cancelled before the server answered: still not analysed, no
    // children; it may be tried again.
    EXPECT_EQ(OnUi([&] { return int(slowPage->bDynamic); }), 1);
    EXPECT_EQ(OnUi([&] { return tree->GetFirstChild(slowItem); }), 0u);
    EXPECT_TRUE(OnUi([&] { return tree->IsValid(slowItem); }));
    EXPECT_EQ(OnUi([&] { return tree->SelectedItems().size(); }), 1u);
  }
  EXPECT_TRUE(boxes.SeenBoxes().empty());

  // Without a delay the page comes and is filled.
  slow.delayMs = 0;
  site.server.Route("/slow.html", slow);
  ClickItem(tree, slowItem, Part::kButton);
  ASSERT_TRUE(UiWaitFor([&] { return tree->GetFirstChild(slowItem) != 0; }));
  // The served body holds one link, and its row is named by the link's text, "late", not by its
  // address b1.html.
  EXPECT_EQ(OnUi([&] { return ChildLabels(*tree, slowItem); }), std::vector<std::string>{"late"});
}

TEST_F(TreeExpanding, APageThatIsNotThereTurnsRedAndHasNoChildren) {
  OnUi([&] {
    ShowMap(*tree, *map.site);
    tree->ExpandToLevel(1);
    return 0;
  });
  PAGE* missing = OnUi([&] { return PageAt(*map.site, site.Url("/missing.html")); });
  ASSERT_NE(missing, nullptr);
  const NodeItem item = OnUi([&] { return ItemOf(*tree, missing); });
  ASSERT_NE(item, 0u);
  ClickItem(tree, item, Part::kButton);
  ASSERT_TRUE(WaitFor([&] { return site.RequestsFor("/missing.html") == 1; }));
  // The busy state is also null before a fetch begins, so it proves nothing alone; the 404 status
  // shows that the answer was received and recorded.
  ASSERT_TRUE(UiWaitFor([&] { return CBusyState::Active() == nullptr && missing->ObjectURL->status == 404; }));
  // Colours keep red in the lowest byte: 0x0000FF is red 255, green 0, blue 0.
  EXPECT_TRUE(UiWaitFor([&] { return tree->ItemColour(item) == 0x0000FF; })) << "not red";
  // The record is copied in one go, so the checks that follow all look at the same moment.
  const CNodeItemRecord record = OnUi([&] { return *tree->GetItemData(item); });
  EXPECT_EQ(record.bNotLoaded, 1);
  EXPECT_EQ(record.bExpandable, 0);
  EXPECT_EQ(record.Colour, 0x0000FFu);
  // The button keeps the picture of a page not analysed even though bExpandable is now 0, so the
  // picture alone does not tell whether an item can be opened.
  EXPECT_EQ(OnUi([&] { return tree->BitmapOfPicture(record.ButtonPicture); }), treepic::kNotAnalysed);
  EXPECT_EQ(OnUi([&] { return tree->GetFirstChild(item); }), 0u);
  OnUi([&] {
    tree->SelectItem(item, 0);  // to see its colour
    return 0;
  });
  Screenshot(tree, "missing");
}

}  // namespace
