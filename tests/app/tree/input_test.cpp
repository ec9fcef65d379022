// The user's mouse and keys on a map tree: what each click and key does
// to the selection, the item's open state and the browser, which part it
// reports; the right button's menu; a results window's clicks reaching the
// linked document.
#include <gtest/gtest.h>
#include <wx/menu.h>

#include <set>

#include "core/fenwold_app.h"
#include "frame/main_frame.h"
#include "launch/helper_app.h"
#include "screenshots.h"
#include "x_server.h"
#include "map_builder.h"
#include "res/commands.h"
#include "tree_fixture.h"

namespace {

using namespace gui;
using namespace treetest;

class TreeInput : public ::testing::Test {
 protected:
  void SetUp() override {
    OnUi([&] {
      home = b.Page("index.html");
      b.site->HomePage = home;
      c1 = b.Child("c1.html", home);
      b.Child("c1/below.html", c1);
      c2 = b.Child("c2.html", home);
      c3 = b.Child("c3.html", home);
      for (PAGE* page : b.site->Pages) page->bDynamic = 0;
      return 0;
    });
  }
  // The home page open, its children closed, the home page selected, the
  // focus in the tree.
  void Reset() {
    OnUi([&] {
      // The open state lives in the model: the children are closed there
      // too, or the rebuild opens what an earlier case opened.
      for (PAGE* page : b.site->Pages)
        if (page != home) page->bIsOpen = 0;
      ShowMap(*tree, *b.site);
      tree->ExpandToLevel(1);
      tree->SetFocus();
      return 0;
    });
    AwaitDoubleClickTime();
  }
  NodeItem Item(PAGE* page) { return OnUi([&] { return ItemOf(*tree, page); }); }
  PAGE* SelectedPage() {
    return OnUi([&]() -> PAGE* {
      const std::vector<NodeItem> selected = tree->SelectedItems();
      return selected.size() == 1 ? As<PAGE>(tree->GetItemData(selected[0])->Object) : nullptr;
    });
  }

  MapBuilder b;
  PAGE* home = nullptr;
  PAGE* c1 = nullptr;
  PAGE* c2 = nullptr;
  PAGE* c3 = nullptr;
  TreeWindow window;
  CMapTreeCtrl* tree = window.tree;
};

TEST_F(TreeInput, EachClickAndKeyDoesWhatItsPartSays) {
  LaunchRecorder launcher;
  constexpr long kAny = 99;
  struct Case {
    const char* name;
    std::function<void()> act;
    long part;         // what Ordinal164 answers afterwards (kAny: nothing was hit)
    PAGE* selected;    // the one selected item's page
    bool c1Open;       // c1 has children afterwards
    size_t launches;   // objects opened
  };
  auto onC1 = [&](Part part) { return [this, part] { ClickItem(tree, Item(c1), part); }; };
  auto doubleOnC1 = [&](Part part) { return [this, part] { DoubleClickItem(tree, Item(c1), part); }; };
  // A key (or a typed character) with `page` selected.
  auto keyOn = [&](PAGE* page, int key, const char* typed = nullptr) {
    return [this, page, key, typed] {
      OnUi([&] {
        tree->SelectItem(tree->GetRootItem(), 0);
        tree->SelectItem(ItemOf(*tree, page), 1);
        return 0;
      });
      if (typed) {
        Type(typed);
      } else {
        PressKey(key);
      }
    };
  };
  auto openC1 = [&](std::function<void()> then) {
    return [this, then] {
      OnUi([&] {
        tree->SelectItem(tree->GetRootItem(), 0);
        tree->SelectItem(ItemOf(*tree, c1), 1);
        tree->FillChildren(ItemOf(*tree, c1), 0);
        return 0;
      });
      then();
    };
  };
  const Case cases[] = {
      {"click on the label", onC1(Part::kLabel), -1, c1, false, 0},
      {"click on the icon", onC1(Part::kIcon), -1, c1, false, 0},
      {"click on the button", onC1(Part::kButton), 0, c1, true, 0},
      {"click right of the label", onC1(Part::kRight), kAny, home, false, 0},
      {"double click on the label", doubleOnC1(Part::kLabel), -1, c1, false, 1},
      {"double click on the icon", doubleOnC1(Part::kIcon), -1, c1, false, 1},
      {"double click on the button", doubleOnC1(Part::kButton), 0, c1, true, 0},
      {"Down", keyOn(home, WXK_DOWN), -1, c1, false, 0},
      {"Up", keyOn(c2, WXK_UP), -1, c1, false, 0},
      {"End", keyOn(home, WXK_END), -1, c3, false, 0},
      {"Home", keyOn(c3, WXK_HOME), -1, home, false, 0},
      {"Page Down", keyOn(home, WXK_PAGEDOWN), -1, c3, false, 0},
      {"Page Up", keyOn(c3, WXK_PAGEUP), -1, home, false, 0},
      {"Right on a closed item", keyOn(c1, WXK_RIGHT), 0, c1, true, 0},
      {"+ on a closed item", keyOn(c1, 0, "+"), 0, c1, true, 0},
      {"Left on a closed item", keyOn(c1, WXK_LEFT), kAny, c1, false, 0},
      {"Left on an open item", openC1([] { PressKey(WXK_LEFT); }), 0, c1, false, 0},
      {"- on an open item", openC1([] { Type("-"); }), 0, c1, false, 0},
      {"Right on an open item", openC1([] { PressKey(WXK_RIGHT); }), kAny, c1, true, 0},
      {"Enter", keyOn(c1, WXK_RETURN), 1, c1, false, 1},
  };
  // Many cases end as they began (a key with nothing to do, a click beside
  // the label), so their outcome shows before their input has arrived. A
  // lone Ctrl press after each action is the fence: input reaches the
  // program in the order the X server took it, so once the tree has seen
  // the fence's release, all of the action's input has been handled and
  // none of it is left over for the next case.
  auto fences = std::make_shared<int>(0);  // user-interface thread only
  auto countFence = [fences](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_CONTROL) ++*fences;
    event.Skip();
  };
  OnUi([&] {
    tree->Bind(wxEVT_KEY_UP, countFence);
    return 0;
  });
  size_t launched = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    OnUi([&] {
      tree->SelectItem(tree->GetRootItem(), 1);
      return 0;
    });
    c.act();
    const int fence = OnUi([&] { return *fences; }) + 1;
    PressKey(WXK_CONTROL);
    // Wait until the action and its fence are seen; then everything it
    // does is done.
    const bool seen = UiWaitFor([&] {
      const bool open = tree->GetFirstChild(ItemOf(*tree, c1)) != 0;
      const std::vector<NodeItem> selected = tree->SelectedItems();
      return *fences >= fence && open == c.c1Open && selected.size() == 1 &&
             tree->GetItemData(selected[0])->Object == c.selected &&
             launcher.Launches().size() == launched + c.launches;
    });
    EXPECT_TRUE(seen) << "fence " << (OnUi([&] { return *fences; }) >= fence ? "seen" : "not seen")
                      << ", selected " << (SelectedPage() ? SelectedPage()->ObjectURL->CanonicalText() : "none")
                      << ", c1 open " << OnUi([&] { return tree->GetFirstChild(ItemOf(*tree, c1)) != 0; })
                      << ", launches " << launcher.Launches().size() - launched;
    if (c.part != kAny) {
      EXPECT_EQ(OnUi([&] { return tree->Ordinal164(); }), c.part);
    }
    EXPECT_EQ(OnUi([&] { return tree->Ordinal56(1); }), 0) << "a second press outlived its double click";
    if (c.launches) {
      ASSERT_EQ(launcher.Launches().size(), launched + 1);
      EXPECT_EQ(launcher.Launches().back().first, c1);
      EXPECT_EQ(launcher.Launches().back().second, 0) << "not the browser";
    }
    launched = launcher.Launches().size();
  }
  OnUi([&] {
    tree->Unbind(wxEVT_KEY_UP, countFence);
    return 0;
  });
  Screenshot(tree, "after");
}

TEST_F(TreeInput, TheRightButtonOpensTheObjectMenuOverAnItemOnly) {
  Reset();
  struct Seen {
    wxString title;
    std::vector<std::pair<int, wxString>> items;
    int opened = 0;
  };
  auto seen = std::make_shared<Seen>();
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  auto handler = [seen](wxMenuEvent& event) {
    wxMenu* menu = event.GetMenu();
    if (menu && !menu->GetParent() && menu->GetMenuItemCount() > 0 &&
        menu->FindItemByPosition(0)->GetId() == WxIdOf(cmd::kLaunchHelper0)) {
      ++seen->opened;
      seen->title = menu->GetTitle();
      seen->items.clear();
      for (const wxMenuItem* item : menu->GetMenuItems()) {
        seen->items.emplace_back(item->GetId(), item->GetItemLabelText());
        if (wxMenu* sub = item->GetSubMenu())
          for (const wxMenuItem* inner : sub->GetMenuItems())
            seen->items.emplace_back(inner->GetId(), "  " + inner->GetItemLabelText());
      }
    }
    event.Skip();
  };
  OnUi([&] {
    frame->Bind(wxEVT_MENU_OPEN, handler);
    tree->SelectItem(tree->GetRootItem(), 0);
    tree->SelectItem(ItemOf(*tree, c2), 1);
    CMapTreeCtrl::SetCurrentObject(c2);
    return 0;
  });
  std::set<unsigned long> before;
  for (const XWindowInfo& w : X().TopLevels()) before.insert(w.id);
  treetest::RightClickAt(PointOf(tree, Item(c1), Part::kLabel));
  ASSERT_TRUE(WaitFor([&] { return seen->opened == 1; })) << "no menu";
  EXPECT_EQ(seen->title, "") << "a popup shows no title";
  // Edition 0 names the browser in place of "Launch Browser".
  const wxString launch = OnUi([] {
    return TheApp()->Edition() == 0
               ? wxMenuItem::GetLabelText(wxString::FromUTF8(CHelperApp(nullptr, 0).menuText.c_str()))
               : wxString("Launch Browser");
  });
  const std::vector<std::pair<int, wxString>> expected = {
      {WxIdOf(cmd::kLaunchHelper0), launch},
      {wxID_SEPARATOR, ""},
      {seen->items.size() > 2 ? seen->items[2].first : 0, "Expand from Here"},
      {WxIdOf(cmd::kExpandHere1), "  1 Level"},
      {WxIdOf(cmd::kExpandHere2), "  2 Levels"},
      {WxIdOf(cmd::kExpandHere3), "  3 Levels"},
      {WxIdOf(cmd::kExpandHereAll), "  All"},
      {WxIdOf(cmd::kExploreFromHere), "Explore from Here..."},
      {wxID_SEPARATOR, ""},
      {WxIdOf(cmd::kGotoMainRoute), "Go to Main Route"},
      {WxIdOf(cmd::kMakeMainRoute), "Make Main Route"},
      {wxID_SEPARATOR, ""},
      {WxIdOf(cmd::kProperties), "Properties..."},
  };
  EXPECT_EQ(seen->items, expected);
  // The menu's own window, once painted.
  for (int i = 0; i < 5; ++i) OnUi([] { return 0; });
  for (const XWindowInfo& w : X().TopLevels())
    if (!before.count(w.id)) SaveScreenshot(XServer().Display(), w.id, "menu");
  Screenshot(frame, "menu-frame");
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(UiWaitFor([] { return true; }));
  EXPECT_EQ(SelectedPage(), c2) << "the menu changed the selection";

  // Elsewhere: no menu.
  treetest::RightClickAt(PointOf(tree, Item(c1), Part::kRight));
  const wxPoint below = OnUi([&] { return tree->ClientToScreen(wxPoint(200, tree->GetClientSize().y - 10)); });
  treetest::RightClickAt(below);
  WaitFor([&] { return seen->opened > 1; }, std::chrono::milliseconds(800));
  EXPECT_EQ(seen->opened, 1);
  // Without a current object: none either.
  OnUi([&] {
    CMapTreeCtrl::SetCurrentObject(nullptr);
    return 0;
  });
  treetest::RightClickAt(PointOf(tree, Item(c1), Part::kLabel));
  WaitFor([&] { return seen->opened > 1; }, std::chrono::milliseconds(800));
  EXPECT_EQ(seen->opened, 1);
  OnUi([&] {
    frame->Unbind(wxEVT_MENU_OPEN, handler);
    return 0;
  });
}

TEST(TreeResultsInput, AClickInAResultsWindowTellsTheLinkedDocument) {
  MapBuilder b;
  TreeWindow window("results");
  CMapTreeCtrl* tree = window.tree;
  PAGE* page = nullptr;
  LINK* link = nullptr;
  OnUi([&] {
    PAGE* home = b.Page("index.html");
    b.site->HomePage = home;
    page = b.Child("a.html", home);
    link = b.Link(home, page, kKindLinkDeeper, "a link");
    auto list = std::make_unique<ObjectList>();
    lst_Append(list.get(), static_cast<MapObject*>(page));
    lst_Append(list.get(), static_cast<MapObject*>(link));
    tree->SetResultList(std::move(list));
    tree->RebuildAsList();
    return 0;
  });
  struct Case {
    int row;
    int hint;
    MapObject* object;
    LINK* currentLink;
  } cases[] = {{0, 18, page, nullptr}, {1, 19, link, link}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    OnUi([&] {
      window.view.Forget();
      return 0;
    });
    AwaitDoubleClickTime();
    ClickItem(tree, OnUi([&] { return tree->ItemAtRow(c.row); }), Part::kLabel);
    ASSERT_TRUE(UiWaitFor([&] { return !window.view.hints.empty(); }));
    EXPECT_EQ(OnUi([&] { return window.view.hints; }),
              (std::vector<std::pair<int, MapObject*>>{{c.hint, c.object}}));
    EXPECT_EQ(OnUi([&] { return window.view.broadcasts; }), std::vector<MapObject*>{page});
    EXPECT_EQ(OnUi([&] { return window.view.currentLink; }), c.currentLink);
    EXPECT_EQ(CMapTreeCtrl::CurrentObject(), page);
  }
  EXPECT_EQ(OnUi([&] { return int(b.site->bModified); }), 1);
}

}  // namespace
