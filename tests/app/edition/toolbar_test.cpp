// The "Standard" toolbar: its fifteen entries with their pictures and
// tooltips, the prompt of the button under the pointer in pane 0, View
// Toolbar and View Status Bar, and a toolbar layout text that does not load.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/statusbr.h>

#include "core/settings.h"
#include "edition_fixture.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "res/commands.h"

namespace {

using namespace gui;
using namespace edition_test;

// One expected toolbar entry. A separator has null texts, so the tests look at command before they
// read tooltip or prompt.
struct Entry {
  int command;  // 0: a separator
  const char* tooltip;
  const char* prompt;
};
// In toolbar order, as the first test compares entry i with the tool at index i. Separators count
// as entries too, so adding or moving a button means changing the same place here.
const Entry kEntries[] = {
    {32815, "", "Creates a new map from a URL"},
    {57601, "Open", "Opens an existing map"},
    {57603, "Save", "Saves the active map"},
    {0, nullptr, nullptr},
    {32834, "Display Options", "Chooses which kinds of objects the map shows"},
    {32832, "Labels", "Chooses the texts that label the objects of the map"},
    {0, nullptr, nullptr},
    {32817, "Explore", "Explores the site further from its home page"},
    {32821, "Search", "Searches the map for objects"},
    {32839, "Compare and Update", "Compares two maps of a site or updates one from the other"},
    {32818, "Statistics", "Displays map statistics"},
    {0, nullptr, nullptr},
    {32829, "Properties", "Displays properties of the selected object"},
    {0, nullptr, nullptr},
    {32882, "Help Contents", "Lists help contents"},
};

wxAuiToolBar* Bar() { return OnUi([] { return TheMainFrame()->ToolBar(); }); }

// The tool's rectangle is relative to the bar, while the pointer moves in screen coordinates. A
// tool at x 10 with width 24 gives x 22 in the bar before the conversion.
wxPoint CentreOfTool(wxAuiToolBar* bar, int command) {
  return OnUi([&] {
    const wxRect rect = bar->GetToolRect(WxIdOf(command));
    return bar->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  });
}

TEST(Toolbar, HasTheFifteenEntriesWithOurPicturesAndTooltips) {
  wxAuiToolBar* bar = Bar();
  ASSERT_NE(bar, nullptr);
  // Must hold before the loop, which looks up a tool for each index and uses the item without a
  // null check.
  ASSERT_EQ(OnUi([&] { return bar->GetToolCount(); }), std::size(kEntries));
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    const Entry& entry = kEntries[i];
    SCOPED_TRACE(i);
    OnUi([&] {
      wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
      // A separator has no command or picture to compare. The return leaves only the lambda, and
      // the loop goes on with the next entry.
      if (entry.command == 0) {
        EXPECT_EQ(item->GetKind(), wxITEM_SEPARATOR);
        return 0;
      }
      EXPECT_EQ(CommandOf(item->GetId()), entry.command);
      EXPECT_EQ(item->GetShortHelp(), wxString::FromUTF8(entry.tooltip));
      EXPECT_EQ(item->GetLongHelp(), wxString::FromUTF8(entry.prompt));
      const wxBitmap picture = item->GetBitmapFor(bar);
      EXPECT_EQ(picture.GetSize(), wxSize(16, 15));
      const wxImage image = picture.ConvertToImage();
      // One pixel that is not fully transparent is enough. An image without an alpha channel
      // counts as drawn at its first pixel.
      bool drawn = false;
      for (int y = 0; y < image.GetHeight() && !drawn; ++y)
        for (int x = 0; x < image.GetWidth() && !drawn; ++x)
          drawn = !image.HasAlpha() || image.GetAlpha(x, y) > 0;
      EXPECT_TRUE(drawn) << "an empty button picture";
      return 0;
    });
  }
  EXPECT_EQ(OnUi([&] { return bar->GetLabel(); }), "Standard");
  EXPECT_EQ(OnUi([] { return TheMainFrame()->Docking().GetPane("Standard").caption; }),
            "Standard");
}

TEST(Toolbar, TheButtonUnderThePointerShowsItsPromptAndTooltip) {
  wxAuiToolBar* bar = Bar();
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  for (const Entry& entry : kEntries) {
    if (entry.command == 0) continue;
    SCOPED_TRACE(entry.command);
    // As a hand holds it there: it moves a pixel now and then.
    const wxPoint centre = CentreOfTool(bar, entry.command);
    // Goes up with each poll, so x alternates between centre.x and centre.x + 1 and each poll
    // moves the pointer again. A pointer left still would send no further motion events to the
    // bar.
    int jitter = 0;
    EXPECT_TRUE(WaitFor([&] {
      MovePointerTo(wxPoint(centre.x + (jitter++ % 2), centre.y));
      return StatusText() == wxString::FromUTF8(entry.prompt);
    }))
        << "pane 0 says \"" << StatusText() << "\"";
    // Read while the pointer is still on the button. For command 32815 the expected tooltip is the
    // empty text.
    EXPECT_TRUE(UiWaitFor([&] { return bar->GetToolTipText() == wxString::FromUTF8(entry.tooltip); }))
        << "tooltip \"" << OnUi([&] { return bar->GetToolTipText(); }) << "\"";
  }
  Shot(frame, "hover");
  // Off the toolbar, the idle prompt comes back.
  MovePointerTo(CentreOf(frame));
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }));
}

TEST(Toolbar, ViewToolbarAndViewStatusBarHideAndShowThemWithChecks) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  // Hands the command to the frame without opening a menu. OnUi returns after the handler has run,
  // so the next line can read the new state.
  auto send = [&](int command) {
    OnUi([&] {
      wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
      event.SetEventObject(frame);
      frame->ProcessWindowEvent(event);
      return 0;
    });
  };
  // The update handlers run first, because the check mark is set by them and would otherwise still
  // show the state before the command. A missing item also answers false, so the checks that
  // expect true are the ones that prove it exists.
  auto checked = [&](int command) {
    return OnUi([&] {
      frame->DoMenuUpdates();
      wxMenuItem* item = frame->GetMenuBar()->FindItem(WxIdOf(command));
      return item && item->IsChecked();
    });
  };
  EXPECT_TRUE(checked(cmd::kViewToolbar));
  send(cmd::kViewToolbar);
  EXPECT_FALSE(OnUi([&] { return frame->ToolBar()->IsShown(); }));
  EXPECT_FALSE(checked(cmd::kViewToolbar));
  Shot(frame, "no-toolbar");
  // The second command undoes the first, which leaves the bar shown for the tests that follow.
  send(cmd::kViewToolbar);
  EXPECT_TRUE(OnUi([&] { return frame->ToolBar()->IsShown(); }));
  EXPECT_TRUE(checked(cmd::kViewToolbar));

  EXPECT_TRUE(checked(cmd::kViewStatusBar));
  send(cmd::kViewStatusBar);
  EXPECT_FALSE(OnUi([&] { return frame->GetStatusBar()->IsShown(); }));
  EXPECT_FALSE(checked(cmd::kViewStatusBar));
  send(cmd::kViewStatusBar);
  EXPECT_TRUE(OnUi([&] { return frame->GetStatusBar()->IsShown(); }));
  EXPECT_TRUE(checked(cmd::kViewStatusBar));
}

TEST(Toolbar, ALayoutTextThatDoesNotLoadGivesTheDefaultLayout) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  const std::string standard = OnUi([&] { return frame->DefaultBarState(); });
  // A real layout with the toolbar on the left, as a saved one reads.
  std::string left = standard;
  // Both texts are six characters long, so the rest of the layout keeps its place. In wxAUI
  // direction 1 is the top and 4 is the left.
  const auto dir = left.find("dir=1;");
  ASSERT_NE(dir, std::string::npos) << standard;
  left.replace(dir, 6, "dir=4;");
  ASSERT_TRUE(OnUi([&] { return frame->LoadBarState(left); }));
  EXPECT_EQ(OnUi([&] { return frame->Docking().GetPane("Standard").dock_direction; }),
            wxAUI_DOCK_LEFT);
  // A column of all its buttons along the left edge.
  EXPECT_TRUE(UiWaitFor([&] {
    // Polled, since the new layout may take effect after the load returns. The tool's rectangle is
    // relative to the bar, so its bottom is compared with the bar's height alone. An empty
    // rectangle has its bottom at -1 and would pass that comparison, hence the IsEmpty check.
    const wxRect bar = frame->ToolBar()->GetRect();
    const wxRect last = frame->ToolBar()->GetToolRect(WxIdOf(cmd::kHelpContents));
    return bar.x < 5 && bar.height > bar.width && !last.IsEmpty() &&
           last.GetBottom() < bar.height;
  })) << "the bar is at " << OnUi([&] { const wxRect r = frame->ToolBar()->GetRect(); return wxString::Format("%d,%d %dx%d", r.x, r.y, r.width, r.height); }) << " " << OnUi([&] { return frame->BarState(); });
  Shot(frame, "toolbar-left");

  // Each text must make LoadBarState answer false: no text, no header, a header without panes, a
  // direction that wxAUI does not have (77), a floating pane at 9000,9000, a state that is no
  // number, and another header number. The last one asks for the left side, so applying it would
  // show as a wrong dock direction.
  const char* garbage[] = {
      "",
      "garbage",
      "layout2|",
      "layout2|name=Standard;state=0;dir=77;layer=10;row=0;pos=0|",
      "layout2|name=Standard;state=1;dir=1;layer=10;row=0;pos=0;floatx=9000;floaty=9000;"
      "floatw=300;floath=40|",
      "layout2|name=Standard;state=x;dir=1|",
      "layout9|name=Standard;state=0;dir=4;layer=10;row=0;pos=0|",
  };
  for (const char* text : garbage) {
    SCOPED_TRACE(text);
    // Puts the bar on the left before each text. Otherwise it would already be at the top from the
    // case before, and the checks below would pass even if the failed load changed nothing.
    ASSERT_TRUE(OnUi([&] { return frame->LoadBarState(left); }));
    EXPECT_FALSE(OnUi([&] { return frame->LoadBarState(text); }));
    OnUi([&] {
      const wxAuiPaneInfo& pane = frame->Docking().GetPane("Standard");
      EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_TOP);
      EXPECT_FALSE(pane.IsFloating());
      EXPECT_TRUE(pane.IsShown());
      // The client window is a pane of the same manager, and a failed load must not hide it
      // either.
      EXPECT_TRUE(frame->Docking().GetPane(frame->GetClientWindow()).IsShown());
      return 0;
    });
  }
  // Leaves the default layout behind for the picture and for later tests.
  ASSERT_FALSE(OnUi([&] { return frame->LoadBarState(""); }));
  Shot(frame, "toolbar-default");
}

}  // namespace
