// The new-map and verify commands in each program: the File menu's new map
// items open their dialogs (New Map, Map from URL, Map from File), and a
// map window's Verify Links item (editions 0 and 2, on the Vistrel menu)
// opens the Verify Links dialog; a cancelled dialog leaves no window.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/dialog.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "edition_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "gui_app.h"
#include "res/commands.h"

namespace {

using namespace gui;
using namespace edition_test;

// The shown dialog titled `title`, or null.
wxDialog* ShownDialog(const wxString& title) {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsShown() && dialog->GetTitle() == title) return dialog;
  }
  return nullptr;
}

// Sends the command of the menu item `command` of `bar` as its click does,
// without waiting for the dialog it opens; false when the bar has no such
// item.
bool ClickMenuItem(wxFrame* frame, int command) {
  const bool found = OnUi([&] {
    wxMenuBar* bar = frame->GetMenuBar();
    return bar && bar->FindItem(WxIdOf(command)) != nullptr;
  });
  if (!found) return false;
  Post([frame, command] {
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame->GetMenuBar()->FindItem(WxIdOf(command))->GetMenu());
    frame->ProcessWindowEvent(event);
  });
  return true;
}

// Waits for the dialog titled `title`, keeps its picture and cancels it.
void SeeAndCancel(const wxString& title, const std::string& shot) {
  ASSERT_TRUE(UiWaitFor([&] { return ShownDialog(title) && ShownDialog(title)->IsShownOnScreen(); }))
      << title;
  Shot(OnUi([&] { return static_cast<wxWindow*>(ShownDialog(title)); }), shot);
  OnUi([&] {
    ShownDialog(title)->EndModal(wxID_CANCEL);
    return 0;
  });
  // Until the command that opened it has returned (its loop is gone).
  EXPECT_TRUE(UiWaitFor([&] {
    return ShownDialog(title) == nullptr && wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop();
  }));
}

int MapWindows() { return OnUi([] { return TheMainFrame()->MdiClient()->CountChildFrames(); }); }

TEST(NewMapItems, OpenTheirDialogsAndACancelLeavesNoWindow) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  struct Item {
    int command;
    const char* dialog;
  };
  const std::vector<Item> items =
      Edition() == 1 ? std::vector<Item>{{cmd::kNewMapFromUrl, "New Map"}}
                     : std::vector<Item>{{cmd::kNewMapFromUrl, "New Map"},
                                         {cmd::kNewMapFromFile, "Create Map"}};
  for (const Item& item : items) {
    SCOPED_TRACE(item.dialog);
    ASSERT_TRUE(ClickMenuItem(frame, item.command));
    SeeAndCancel(item.dialog, std::string("dialog-") + std::to_string(item.command));
    // The window made for the document goes with it, at the next idle time.
    EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->MdiClient()->CountChildFrames() == 0; }));
  }
}

TEST(VerifyLinksItem, IsOnTheMapMenusOfEditions0And2AndOpensItsDialog) {
  const MapWindow window = OpenMapWindow("verified.example.com");
  ASSERT_TRUE(window.frame);
  const bool shown = ClickMenuItem(window.frame, cmd::kVerifyLinks);
  EXPECT_EQ(shown, Edition() != 1);
  if (shown) {
    ASSERT_TRUE(UiWaitFor([] { return ShownDialog("Verify Links") != nullptr; }));
    // Settings 19 and 20 as a new user has them: both sorts of links.
    for (int box : {1132, 1051}) {
      EXPECT_TRUE(OnUi([box] {
        auto* check = dynamic_cast<wxCheckBox*>(ShownDialog("Verify Links")->FindWindow(box));
        return check && check->GetValue();
      })) << box;
    }
    SeeAndCancel("Verify Links", "verify-links");
  }
  EXPECT_EQ(MapWindows(), 1);
  CloseMapWindows();
}

}  // namespace
