// The tree control on its own: item handles and records, where blocks go,
// its capacity, the notification callback, and printing.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/mdi.h>
#include <wx/cmndata.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "frame/main_frame.h"
#include "gui_app.h"
#include "screenshots.h"
#include "tree/node_ctrl.h"
#include "tree_fixture.h"

namespace {

using namespace gui;

// A control that counts what reaches its handlers.
class CountingCtrl : public CNodeCtrl {
 public:
  // Each handler counts first and then yields its own constant, 11 to 14, so a test can tell from
  // the answer alone which handler the callback reached.
  long OnItemDoubleClicked() override { return ++doubleClicks, 11; }
  long OnToggleRequest() override { return ++toggles, 12; }
  long OnNotification4BE() override { return ++others, 13; }
  // Keeps the first and the fourth argument of the callback; the two between them don't arrive
  // here.
  long OnItemClicked(long a1, long a4) override {
    ++clicks;
    lastArgs = {a1, a4};
    return 14;
  }
  int doubleClicks = 0, toggles = 0, others = 0, clicks = 0;
  std::pair<long, long> lastArgs;
};

// A bare control in a child frame of the main frame.
struct CtrlWindow {
  // Plain pointers: wx owns the frame, and destroying it takes the control inside with it, so
  // neither is deleted here.
  wxMDIChildFrame* frame = nullptr;
  CountingCtrl* ctrl = nullptr;
  CtrlWindow() {
    OnUi([&] {
      frame = new wxMDIChildFrame(TheMainFrame(), wxID_ANY, "control");
      ctrl = new CountingCtrl;
      ctrl->Create(frame, wxPoint(0, 0), wxSize(0, 0), 0, 0, 1);
      frame->Show();
      return 0;
    });
    // The control is created with no size and gets its real one from the frame's layout. That
    // needs the event loop to run, so the wait stands outside the OnUi call; clicking and row
    // tests need a control that is really on screen.
    UiWaitFor([&] { return ctrl->IsShownOnScreen() && ctrl->GetClientSize().y > 100; });
  }
  ~CtrlWindow() {
    OnUi([&] {
      frame->Destroy();
      return 0;
    });
    // wx may put a frame's deletion off to its event loop, so the destructor makes one more trip
    // to the user-interface thread before the next test starts.
    UiWaitFor([] { return true; });
  }
};

// Inserts `count` items named by `tag` under `parent`; answers them.
std::vector<NodeItem> AddChildren(CNodeCtrl& ctrl, NodeItem parent, int count, const std::string& tag) {
  // A block is reserved, each slot gets its text and record, the block goes in under the parent (0
  // for the top level), and the handles are read back. A refused block fails the test and answers
  // an empty vector, so callers that index the result rely on the room being there.
  const NodeBlock block = ctrl.AllocItems(count);
  EXPECT_NE(block, 0u);
  if (!block) return {};
  for (int i = 0; i < count; ++i) {
    const std::string text = tag + "." + std::to_string(i);
    // The record lives for one turn of the loop only; the control has to keep a copy of its own,
    // which the record pointer test reads back later.
    CNodeItemRecord record;
    record.LabelText = text;
    EXPECT_EQ(ctrl.SetNewItemText(block, i, int(text.size()), text.c_str(), 0), 0);
    EXPECT_EQ(ctrl.SetNewItemData(block, i, kItemRecordSize, &record), 0);
  }
  EXPECT_EQ(ctrl.InsertChildren(parent, count, block), 0);
  std::vector<NodeItem> items;
  // Handles are looked up through the block, so they are read before FreeItems. Freeing an
  // inserted block leaves its items in the tree.
  for (int i = 0; i < count; ++i) items.push_back(ctrl.GetInsertedItem(block, i));
  ctrl.FreeItems(block);
  return items;
}

// The rows from top to bottom as displayed: an open item's children come right after it, before
// its next sibling.
std::vector<std::string> Texts(CNodeCtrl& ctrl) {
  std::vector<std::string> texts;
  for (int row = 0; row < ctrl.RowCount(); ++row) texts.emplace_back(ctrl.GetItemText(ctrl.ItemAtRow(row)));
  return texts;
}

TEST(TreeControl, AHandleOfARemovedItemIsRefusedAndNeverGivenAgain) {
  CtrlWindow window;
  CNodeCtrl& ctrl = *window.ctrl;
  OnUi([&] {
    // Every handle handed out goes in here; insert() answers false in .second when one comes a
    // second time.
    std::set<NodeItem> given;
    std::vector<NodeItem> gone;
    const std::vector<NodeItem> top = AddChildren(ctrl, 0, 3, "top");
    for (NodeItem item : top) given.insert(item);
    for (int round = 0; round < 20; ++round) {
      const std::vector<NodeItem> children = AddChildren(ctrl, top[1], 50, "r" + std::to_string(round));
      for (NodeItem item : children) EXPECT_TRUE(given.insert(item).second) << "a handle came twice";
      // Odd rounds remove all 50 children by collapsing; even rounds delete one by itself and
      // collapse the rest. Either way top[1] is empty again for the next round, and all 50 handles
      // belong in `gone`.
      if (round % 2) {
        ctrl.CollapseItem(top[1]);
      } else {
        ctrl.DeleteItem(children[7]);
        gone.push_back(children[7]);
        ctrl.CollapseItem(top[1]);
      }
      gone.insert(gone.end(), children.begin(), children.end());
    }
    ctrl.DeleteItem(top[2]);
    gone.push_back(top[2]);
    for (NodeItem item : gone) {
      EXPECT_EQ(ctrl.GetItemData(item), nullptr);
      EXPECT_EQ(ctrl.GetItemText(item), nullptr);
      EXPECT_NE(ctrl.SetItemText(item, 1, "x", 0), 0);
      EXPECT_NE(ctrl.SetItemAttribute(item, 0, 1, 0), 0);
      EXPECT_EQ(ctrl.GetNextSibling(item), 0u);
      EXPECT_EQ(ctrl.GetFirstChild(item), 0u);
      EXPECT_FALSE(ctrl.IsValid(item));
      // The block itself is good, so a refusal can only come from the stale handle. It is freed
      // without being inserted, or it would go on using up capacity.
      const NodeBlock block = ctrl.AllocItems(1);
      EXPECT_NE(ctrl.InsertChildren(item, 1, block), 0) << "an item went under a removed one";
      EXPECT_NE(ctrl.InsertNextTo(item, 1, 1, block), 0);
      ctrl.FreeItems(block);
      // These four calls have no answer to check. That they did nothing shows after the loop: two
      // items left, none selected.
      ctrl.SelectItem(item, 1);
      ctrl.EnsureVisible(item);
      ctrl.CollapseItem(item);
      ctrl.DeleteItem(item);
    }
    EXPECT_EQ(ctrl.ItemCount(), 2u);
    EXPECT_EQ(ctrl.GetFirstSelected(), 0u);
    EXPECT_EQ(Texts(ctrl), (std::vector<std::string>{"top.0", "top.1"}));
    // After the control was emptied, too.
    ctrl.DeleteAllItems();
    for (NodeItem item : top) EXPECT_EQ(ctrl.GetItemData(item), nullptr);
    // If emptying the control restarted the numbering, these 200 handles would collide with the
    // ones in `given`.
    for (NodeItem item : AddChildren(ctrl, 0, 200, "new")) EXPECT_TRUE(given.insert(item).second);
    return 0;
  });
}

TEST(TreeControl, ARecordPointerLivesAsLongAsItsItemThroughInsertsDeletesAndCollapses) {
  CtrlWindow window;
  CNodeCtrl& ctrl = *window.ctrl;
  OnUi([&] {
    // A fixed seed: the same parents are picked in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<NodeItem> parents = AddChildren(ctrl, 0, 40, "p");
    struct Kept {
      NodeItem item;
      CNodeItemRecord* record;
      std::string tag;
    };
    std::vector<Kept> kept;
    for (int round = 0; round < 30; ++round) {
      const NodeItem parent = parents[random() % parents.size()];
      const std::vector<NodeItem> made = AddChildren(ctrl, parent, 500, "r" + std::to_string(round));
      // Indexes 0, 97, 194, 291, 388 and 485: six records a round, 180 in all, spread over the
      // block.
      for (size_t i = 0; i < made.size(); i += 97) {
        CNodeItemRecord* record = ctrl.GetItemData(made[i]);
        record->BitmapCode = 1000 + static_cast<uint32_t>(round);  // written through the pointer
        kept.push_back({made[i], record, record->LabelText});
      }
      if (round % 3 == 0) ctrl.CollapseItem(parents[random() % parents.size()]);
      // Index 1 is never among the kept ones, so this disturbs the storage next to a kept record
      // without removing it. In rounds 9 and 21 the collapse above may have taken the item
      // already; deleting a stale handle does nothing.
      if (round % 4 == 1) ctrl.DeleteItem(made[1]);
    }
    size_t alive = 0;
    for (const Kept& k : kept) {
      // The handle is asked first, because the record pointer of a removed item must not be
      // followed.
      if (!ctrl.IsValid(k.item)) continue;
      ++alive;
      EXPECT_EQ(ctrl.GetItemData(k.item), k.record);
      EXPECT_EQ(k.record->LabelText, k.tag);
      EXPECT_GE(k.record->BitmapCode, 1000u) << "a change through the pointer was lost";
    }
    // Keeps the loop from passing with nothing checked: more than 20 of the 180 have to outlive
    // the collapses.
    EXPECT_GT(alive, 20u);
    return 0;
  });
}

TEST(TreeControl, BlocksGoWhereTheyAreInsertedAndKeepToTheCapacity) {
  CtrlWindow window;
  CNodeCtrl& ctrl = *window.ctrl;
  OnUi([&] {
    const std::vector<NodeItem> top = AddChildren(ctrl, 0, 2, "t");
    AddChildren(ctrl, top[0], 2, "last");
    auto one = [&](const char* text) {
      const NodeBlock block = ctrl.AllocItems(1);
      ctrl.SetNewItemText(block, 0, int(std::strlen(text)), text, 0);
      return block;
    };
    NodeBlock block = one("first");
    EXPECT_EQ(ctrl.InsertChildrenFirst(top[0], 1, block), 0);
    const NodeItem first = ctrl.GetInsertedItem(block, 0);
    ctrl.FreeItems(block);
    block = one("after first");
    EXPECT_EQ(ctrl.InsertNextTo(first, 1, 1, block), 0);
    ctrl.FreeItems(block);
    block = one("top after t.1");
    EXPECT_EQ(ctrl.InsertNextTo(top[1], 0, 1, block), 0);
    EXPECT_NE(ctrl.InsertNextTo(top[1], 0, 1, block), 0) << "a block went in twice";
    ctrl.FreeItems(block);
    EXPECT_EQ(Texts(ctrl), (std::vector<std::string>{"t.0", "first", "after first", "last.0", "last.1", "t.1",
                                                     "top after t.1"}));
    // The index counts top-level items only: t.0 is 0, t.1 is 1, the new one 2. Counted by rows, 2
    // would be "after first".
    EXPECT_EQ(std::string(ctrl.GetItemText(ctrl.GetItemByIndex(2))), "top after t.1");
    EXPECT_EQ(ctrl.GetItemByIndex(3), 0u);
    EXPECT_EQ(ctrl.DepthOf(first), 1);

    // The capacity counts items and blocks not inserted yet.
    ctrl.SetCapacityForTesting(10);
    // Three items at the top and four under t.0. With a capacity of 10, four more would make 11
    // and are refused; three fit exactly, and then not even one more does.
    EXPECT_EQ(ctrl.ItemCount(), 7u);
    EXPECT_EQ(ctrl.AllocItems(4), 0u);
    const NodeBlock three = ctrl.AllocItems(3);
    EXPECT_NE(three, 0u);
    EXPECT_EQ(ctrl.AllocItems(1), 0u);
    ctrl.FreeItems(three);  // never inserted: its room comes back
    const NodeBlock again = ctrl.AllocItems(3);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(ctrl.InsertChildren(0, 3, again), 0);
    ctrl.FreeItems(again);
    EXPECT_EQ(ctrl.AllocItems(1), 0u);
    ctrl.CollapseItem(top[0]);
    // Collapsing t.0 removes its four children, so 10 items become 6 and a block of four fits
    // again.
    EXPECT_NE(ctrl.AllocItems(4), 0u) << "collapsing gave no room back";
    ctrl.SetCapacityForTesting(CNodeCtrl::kDefaultCapacity);
    return 0;
  });
}

TEST(TreeControl, TheCallbackReachesTheFourHandlersAndNothingElse) {
  CtrlWindow window;
  CountingCtrl& ctrl = *window.ctrl;
  struct Case {
    long code;
    long answer;
    int CountingCtrl::*counter;
  } cases[] = {
      {CNodeCtrl::kNotifyToggle, 12, &CountingCtrl::toggles},
      {CNodeCtrl::kNotifyDoubleClick, 11, &CountingCtrl::doubleClicks},
      {CNodeCtrl::kNotify4BE, 13, &CountingCtrl::others},
      {CNodeCtrl::kNotifyClick, 14, &CountingCtrl::clicks},
  };
  OnUi([&] {
    for (const Case& c : cases) {
      const int before = ctrl.*c.counter;
      // The last argument tells the static callback which control to call.
      EXPECT_EQ(CNodeCtrl::NotificationCallback(5, c.code, 0, 9, &ctrl), c.answer);
      EXPECT_EQ(ctrl.*c.counter, before + 1);
    }
    EXPECT_EQ(ctrl.lastArgs, (std::pair<long, long>{5, 9}));
    // Codes without a handler answer 0 and touch no counter; the sum below stays at 4, one for
    // each case above.
    for (long code : {0L, 0x4A1L, 0x4C9L, -1L, 0x1234L}) {
      EXPECT_EQ(CNodeCtrl::NotificationCallback(1, code, 2, 3, &ctrl), 0);
    }
    EXPECT_EQ(ctrl.toggles + ctrl.doubleClicks + ctrl.others + ctrl.clicks, 4);
    return 0;
  });

  // Registered twice, a click reaches its handler once; before, not at all.
  const NodeItem item = OnUi([&] { return AddChildren(ctrl, 0, 1, "item")[0]; });
  // The middle of the label, in screen coordinates, because the click is made with the real
  // pointer.
  const wxPoint label = OnUi([&] {
    const wxRect rect = ctrl.LabelRect(item);
    return ctrl.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  });
  treetest::ClickPoint(label);
  // The counter stands at 1 from the direct call above, so this wait is expected to run out; its
  // 800 ms give a stray click time to show.
  WaitFor([&] { return OnUi([&] { return ctrl.clicks; }) > 1; }, std::chrono::milliseconds(800));
  EXPECT_EQ(OnUi([&] { return ctrl.clicks; }), 1) << "a click came before Initialize";
  // Each call answers 1, the second one too.
  EXPECT_EQ(OnUi([&] { return ctrl.Initialize() + ctrl.Initialize(); }), 2);
  treetest::AwaitDoubleClickTime();  // a click of its own, not a double click
  treetest::ClickPoint(label);
  ASSERT_TRUE(UiWaitFor([&] { return ctrl.clicks >= 2; }));
  // Exactly 2: a handler hooked up twice would have counted this one click as two and made it 3.
  EXPECT_EQ(OnUi([&] { return ctrl.clicks; }), 2);
  EXPECT_EQ(OnUi([&] { return ctrl.Ordinal164(); }), -1);
}

TEST(TreeControl, PrintingLaysTheRowsOutOnPagesOfTheDeviceContext) {
  CtrlWindow window;
  CNodeCtrl& ctrl = *window.ctrl;
  const std::string folder = ScreenshotFolder();
  std::filesystem::create_directories(folder);
  struct Case {
    int rows;
    wxPaperSize paper;
  } cases[] = {{1, wxPAPER_A4}, {40, wxPAPER_A4}, {300, wxPAPER_A4}, {300, wxPAPER_A5}, {0, wxPAPER_A4}};
  // The page count of the 300 rows on A4, for the A5 case to compare with; that case must
  // therefore come later in the list.
  int previousA4 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    const std::string path = folder + "/TreeControl.Printing-" + std::to_string(c.rows) + "-" +
                             std::to_string(int(c.paper)) + ".ps";
    const std::pair<int, int> printed = OnUi([&] {
      ctrl.DeleteAllItems();
      if (c.rows) {
        // One top item and rows - 1 children under it make exactly c.rows rows.
        const std::vector<NodeItem> top = AddChildren(ctrl, 0, 1, "site");
        if (c.rows > 1) AddChildren(ctrl, top[0], c.rows - 1, "page");
      }
      wxPrintData data;
      data.SetPaperId(c.paper);
      data.SetPrintMode(wxPRINT_MODE_FILE);
      data.SetFilename(path);
      wxPostScriptDC dc(data);
      EXPECT_TRUE(dc.IsOk());
      dc.StartDoc("map");
      // The page count and the rows per page depend on the device context, so BeginPrint comes
      // before any page is drawn and before PrintRowsPerPage is read. Pages are numbered from 1.
      const int pages = ctrl.BeginPrint(&dc, 0, 0);
      for (int page = 1; page <= pages; ++page) {
        dc.StartPage();
        ctrl.PrintPage(nullptr, &dc, page, 0, 0);
        dc.EndPage();
      }
      dc.EndDoc();
      return std::make_pair(pages, ctrl.PrintRowsPerPage());
    });
    const int pages = printed.first;
    const int perPage = printed.second;
    EXPECT_GE(perPage, 10) << "a page holds too few rows";
    // Rounded up: at 45 rows a page, 300 rows would give (300 + 44) / 45 = 7 pages. An empty tree
    // still prints one.
    EXPECT_EQ(pages, c.rows == 0 ? 1 : (c.rows + perPage - 1) / perPage);
    std::ifstream in(path);
    int pageLines = 0;
    // Counts the lines that begin with the page mark. The colon matters: it keeps out the
    // "%%Pages:" line, which gives the total.
    for (std::string line; std::getline(in, line);) pageLines += line.rfind("%%Page:", 0) == 0;
    EXPECT_EQ(pageLines, pages) << path;
    if (c.paper == wxPAPER_A4 && c.rows == 300) previousA4 = pages;
    if (c.paper == wxPAPER_A5) {
      EXPECT_GT(pages, previousA4) << "a smaller page holds as many rows";
    }
  }

  // A page drawn on a bitmap of its own size: its last row at the foot.
  OnUi([&] {
    ctrl.DeleteAllItems();
    const std::vector<NodeItem> top = AddChildren(ctrl, 0, 1, "site");
    AddChildren(ctrl, top[0], 60, "page");
    wxBitmap paper(600, 800);
    wxMemoryDC dc(paper);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const int pages = ctrl.BeginPrint(&dc, 0, 0);
    EXPECT_EQ(pages, (61 + ctrl.PrintRowsPerPage() - 1) / ctrl.PrintRowsPerPage());
    // 800 pixels less 48 twice leaves 704 for rows; the division drops a row that would fit only
    // in part.
    EXPECT_EQ(ctrl.PrintRowsPerPage(), (800 - 2 * 48) / ctrl.RowHeight());
    ctrl.PrintPage(&dc, &dc, 2, 0, 0);
    // The bitmap has to be released from the device context before it is saved.
    dc.SelectObject(wxNullBitmap);
    paper.SaveFile(folder + "/TreeControl.Printing-page-2.png", wxBITMAP_TYPE_PNG);
    return 0;
  });
}

}  // namespace
