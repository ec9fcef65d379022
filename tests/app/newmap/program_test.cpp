// New maps in the running program, as its user makes them: New Map from the
// menu and the toolbar, File New from Ctrl+N, Map from File; a map window
// for every map made, none for a dialog cancelled or a construction given
// up; the commands enabled while nothing is busy.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/evtloop.h>
#include <wx/dialog.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "core/busy_state.h"
#include "core/command_state.h"
#include "core/settings.h"
#include "dialog_support.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "res/commands.h"
#include "scratch_folder.h"

namespace {

using namespace gui;
using dlgtest::DialogShown;
using dlgtest::SetSetting;
using dlgtest::Tap;
using dlgtest::TextSetting;
using dlgtest::TypeInto;
using dlgtest::WaitForDialog;

// Sends `command` as a click on its menu item does, without waiting for
// the dialog it opens.
void PostCommand(int command) {
  Post([command] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  });
}

// The main window active and focused, as after the user clicked on it.
void FocusMainWindow() {
  OnUi([] {
    TheMainFrame()->Raise();
    TheMainFrame()->SetFocus();
    return 0;
  });
  UiWaitFor([] { return TheMainFrame()->IsActive(); });
}

std::string TitleOf(CFenwoldDoc* doc) {
  return OnUi([doc] { return doc->GetTitle().utf8_string(); });
}

size_t RequestsFor(const HttpTestServer& server, const std::string& target) {
  size_t count = 0;
  for (const RecordedRequest& request : server.Requests())
    if (request.target == target) ++count;
  return count;
}

// Whether the command that ran a modal dialog has returned: no dialog's
// loop runs any more (UI thread).
bool CommandReturned() { return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop(); }

// Waits until the new-map dialogs are gone and the active map window has
// its map; that window's document, or null.
CFenwoldDoc* WaitForNewMapWindow() {
  const bool made = UiWaitFor([] {
    CFenwoldDoc* doc = ActiveFenwoldDoc();
    return !DialogShown("New Map") && !DialogShown("Create Map") && !CBusyState::Active() &&
           doc && doc->Map() && CommandReturned();
  });
  return made ? doctest::ActiveDoc() : nullptr;
}

// No map window, document or new-map dialog, and nothing busy (a window
// made for a document that was not made goes at the next idle time).
bool NothingLeft() {
  return UiWaitFor([] {
    return doctest::MapWindowCount() == 0 && doctest::Documents().empty() &&
           !DialogShown("New Map") && !DialogShown("Creating Map...") &&
           !DialogShown("Create Map") && !CBusyState::Active() && TheMainFrame()->IsEnabled() &&
           CommandReturned();
  });
}

// Setting 9 and setting 30 as the test found them, put back at the end.
class NewMapCommands : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    savedAddress_ = TextSetting(kOptLastDomain);
    savedPublished_ = dlgtest::IntSetting(kOptOpenDefaultVistrel);
    SetSetting(kOptOpenDefaultVistrel, 0);
  }
  void TearDown() override {
    SetSetting(kOptLastDomain, savedAddress_);
    SetSetting(kOptOpenDefaultVistrel, savedPublished_);
    DocumentTest::TearDown();
  }

 private:
  std::string savedAddress_;
  int savedPublished_ = 1;
};

TEST_F(NewMapCommands, AreEnabledWithoutAMapWindowAndDisabledWhileBusy) {
  for (int command : {cmd::kNewMapFromUrl, cmd::kNewMapFromFile, cmd::kFileNew}) {
    EXPECT_TRUE(doctest::Enabled(command)) << command;
    EXPECT_FALSE(OnUi([command] {
      CBusyState busy(true);
      return IsCommandEnabled(TheMainFrame(), command);
    })) << command;
  }
  OnUi([] {
    wxAuiToolBar* bar = TheMainFrame()->ToolBar();
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    EXPECT_TRUE(bar->GetToolEnabled(WxIdOf(cmd::kNewMapFromUrl)));
    return 0;
  });
}

TEST_F(NewMapCommands, NewMapFromTheMenuOpensTheMapWindowOfTheHomePage) {
  const std::string home = doctest::Site().HomeUrl();
  SetSetting(kOptLastDomain, "www.example.com");
  PostCommand(cmd::kNewMapFromUrl);
  wxDialog* dialog = WaitForDialog("New Map");
  ASSERT_TRUE(dialog);
  TypeInto(dialog, newmapdlg::kUrl, home);
  Tap("Return");
  CFenwoldDoc* doc = WaitForNewMapWindow();
  ASSERT_TRUE(doc);
  EXPECT_EQ(doctest::MapWindowCount(), 1);
  EXPECT_EQ(TitleOf(doc), "127.0.0.1:" + std::to_string(doctest::Site().Server().Port()));
  EXPECT_EQ(TextSetting(kOptLastDomain), home);
  EXPECT_FALSE(DialogShown("New Map"));
  // The home page expanded one level: its children below it.
  const std::vector<std::string> rows = doctest::Rows(doctest::TreeOf(doc));
  ASSERT_GT(rows.size(), 1u);
  EXPECT_NE(rows[0].substr(0, 1), " ");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].substr(0, 2), "  ") << rows[i];
  EXPECT_NE(rows[1].substr(0, 3), "   ") << "one level only";
  EXPECT_TRUE(OnUi([doc] { return doc->Map() && doc->Map()->HomePage->bIsOpen == 1; }));
  doctest::Shot("new-map-window");
}

TEST_F(NewMapCommands, TheToolbarButtonAndCtrlNOpenTheNewMapDialogWhichCancelLeavesWithout) {
  HttpTestServer server;
  TestRoute home;
  home.body = "<html><a href=\"a.html\">A</a></html>";
  server.Route("/", home);
  struct Way {
    const char* what;
    void (*open)();
    void (*leave)(wxDialog*);
  };
  const Way ways[] = {
      {"the toolbar's New Map",
       [] {
         const wxRect tool = OnUi([] {
           wxAuiToolBar* bar = TheMainFrame()->ToolBar();
           const wxRect rect = bar->GetToolRect(WxIdOf(cmd::kNewMapFromUrl));
           return wxRect(bar->ClientToScreen(rect.GetPosition()), rect.GetSize());
         });
         ClickAt(tool.GetPosition() + wxSize(tool.width / 2, tool.height / 2));
       },
       [](wxDialog* dialog) { dlgtest::ClickControl(dialog, wxID_CANCEL); }},
      {"Ctrl+N (File New)",
       [] {
         FocusMainWindow();
         PressKey('N', wxMOD_CONTROL);
       },
       [](wxDialog*) { Tap("Escape"); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    SetSetting(kOptLastDomain, "http://before.example/");
    way.open();
    wxDialog* dialog = WaitForDialog("New Map");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dlgtest::TextOf(dialog, newmapdlg::kUrl), "http://before.example/");
    way.leave(dialog);
    ASSERT_TRUE(UiWaitFor([] { return !DialogShown("New Map"); }));
    EXPECT_TRUE(NothingLeft());
    EXPECT_EQ(TextSetting(kOptLastDomain), "http://before.example/");
  }
  // And the same way with an address: a map window.
  FocusMainWindow();
  PressKey('N', wxMOD_CONTROL);
  wxDialog* dialog = WaitForDialog("New Map");
  ASSERT_TRUE(dialog);
  TypeInto(dialog, newmapdlg::kUrl, server.Url("/"));
  Tap("Return");
  CFenwoldDoc* doc = WaitForNewMapWindow();
  ASSERT_TRUE(doc);
  EXPECT_EQ(TitleOf(doc), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(RequestsFor(server, "/"), 1u);
}

TEST_F(NewMapCommands, ACancelWhileTheHomePageIsHeldLeavesNoDocumentAndNoWindow) {
  HttpTestServer server;
  TestRoute held;
  held.body = "<html>late</html>";
  held.delayMs = 60000;
  server.Route("/", held);
  SetSetting(kOptLastDomain, "http://before.example/");
  PostCommand(cmd::kNewMapFromUrl);
  wxDialog* dialog = WaitForDialog("New Map");
  ASSERT_TRUE(dialog);
  TypeInto(dialog, newmapdlg::kUrl, server.Url("/"));
  Tap("Return");
  wxDialog* progress = WaitForDialog("Creating Map...");
  ASSERT_TRUE(progress);
  ASSERT_TRUE(WaitFor([&] { return RequestsFor(server, "/") == 1; }));
  const auto start = std::chrono::steady_clock::now();
  Tap("Escape");
  ASSERT_TRUE(UiWaitFor([] { return !DialogShown("Creating Map...") && !DialogShown("New Map"); },
                        std::chrono::seconds(20)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(UiWaitFor([] { return !CBusyState::Active(); }));
  EXPECT_TRUE(NothingLeft());
  EXPECT_EQ(TextSetting(kOptLastDomain), "http://before.example/");
}

TEST_F(NewMapCommands, MapFromFileOpensTheMapWindowOfTheLocalFiles) {
  ScratchFolder folder("program-local-site");
  std::ofstream(folder.Path() + "/index.html")
      << "<html><a href=\"about.html\">About</a> <img src=\"logo.gif\"></html>";
  std::ofstream(folder.Path() + "/about.html") << "<html>About</html>";
  std::ofstream(folder.Path() + "/logo.gif") << "GIF89a";
  const std::string savedHome = TextSetting(kOptHomePage);
  const std::string savedDomain = TextSetting(kOptDomain);

  PostCommand(cmd::kNewMapFromFile);
  wxDialog* dialog = WaitForDialog("Create Map");
  ASSERT_TRUE(dialog);
  TypeInto(dialog, newmapdlg::kHomePath, folder.Path() + "/index.html");
  TypeInto(dialog, newmapdlg::kDomain, "files.example");
  Tap("Return");
  CFenwoldDoc* doc = WaitForNewMapWindow();
  ASSERT_TRUE(doc);
  EXPECT_EQ(TitleOf(doc), "files.example");
  EXPECT_EQ(TextSetting(kOptDomain), "files.example");
  OnUi([doc] {
    SITE* map = doc->Map();
    EXPECT_TRUE(map && map->HomePage);
    if (!map) return 0;
    EXPECT_EQ(map->Pages.count, 2u);
    EXPECT_EQ(map->Images.count, 1u);
    return 0;
  });
  doctest::Shot("map-from-file-window");
  SetSetting(kOptHomePage, savedHome);
  SetSetting(kOptDomain, savedDomain);
}

}  // namespace
