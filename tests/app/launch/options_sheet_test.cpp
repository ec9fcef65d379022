// The program options sheet, driven as the user drives it: what the
// browser page shows, what OK, Apply and Cancel write, and Browse.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "core/settings.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "launch/dde_service.h"
#include "launch/options_sheet.h"
#include "launch_fixture.h"
#include "platform/local_socket.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace gui;
using namespace launchtest;

namespace {

// Drives the sheet from the test's thread while it runs modally on the program's. `sheet` is null
// while none is open: Open waits for it to become set, Close clears it, and TearDown uses it to
// end a sheet that a failed test left up. `edit` and `box` hold good only from Open to the next
// Close.
class OptionsSheet : public ::testing::Test {
 protected:
  void TearDown() override {
    if (sheet) Close(wxID_CANCEL);
    SetBrowserOptions("", 1);
  }
  // Opens the sheet as command 32843 does.
  void Open() {
    // The call does not return while the sheet is up, so it is posted; waiting for it here would
    // block the test.
    Post([] { ShowProgramOptions(TheMainFrame()); });
    ASSERT_TRUE(UiWaitFor([&] {
      for (wxWindow* window : wxTopLevelWindows) {
        auto* found = dynamic_cast<CProgramOptionsSheet*>(window);
        // The sheet is taken once its modal loop runs, not as soon as the window exists.
        if (found && found->IsModal()) sheet = found;
      }
      return sheet != nullptr;
    }));
    OnUi([&] {
      edit = static_cast<wxTextCtrl*>(sheet->browserPage->FindWindow(CBrowserPage::kBrowser));
      box = static_cast<wxCheckBox*>(sheet->browserPage->FindWindow(CBrowserPage::kSynchronize));
      return 0;
    });
    ASSERT_TRUE(UiWaitFor([&] { return sheet->IsShownOnScreen(); }));
  }
  wxString Field() { return OnUi([&] { return edit->GetValue(); }); }
  bool ApplyEnabled() { return OnUi([&] { return sheet->FindWindow(wxID_APPLY)->IsEnabled(); }); }
  void ClickButton(int id) { Click(OnUi([&] { return sheet->FindWindow(id); })); }
  // Ends the sheet with `button` and waits until it has gone.
  void Close(int button) {
    ClickButton(button);
    // A top-level window leaves this list when it is destroyed, so this waits for the sheet to be
    // gone, not just hidden.
    ASSERT_TRUE(UiWaitFor([] {
      for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CProgramOptionsSheet*>(window)) return false;
      return true;
    }));
    sheet = nullptr;
  }
  static std::string Browser() { return OnUi([] { return GetOption(kOptDefaultBrowser, kOptText).text; }); }
  static int Synchronize() { return OnUi([] { return GetOption(kOptSynchronizeBrowser, kOptInt).number; }); }
  // Replaces the field's text as the user does: select all, type.
  void TypeIntoField(const std::string& text) {
    Click(edit);
    // Keys go to the window with the focus, so it must have arrived before the first one is
    // pressed.
    ASSERT_TRUE(UiWaitFor([&] { return edit->HasFocus(); }));
    PressKey('A', wxMOD_CONTROL);
    // Typing nothing would leave the selected text in place, so an empty text needs the Delete
    // key.
    if (text.empty()) {
      PressKey(WXK_DELETE);
    } else {
      Type(text);
    }
    // The program handles the key presses in its own time; waiting here lets callers rely on the
    // field's new text.
    ASSERT_TRUE(WaitFor([&] { return Field() == wxString::FromUTF8(text.c_str()); })) << Field();
  }

  CProgramOptionsSheet* sheet = nullptr;
  wxTextCtrl* edit = nullptr;
  wxCheckBox* box = nullptr;
};

TEST_F(OptionsSheet, ShowsTheProgramAloneAndKeepsAnUneditedOption) {
  SetBrowserOptions("/usr/bin/web-browser --private --title x", 1);
  Open();
  EXPECT_EQ(OnUi([&] { return sheet->GetTitle(); }), "Browser Configuration");
  EXPECT_EQ(Field(), "/usr/bin/web-browser");
  EXPECT_TRUE(OnUi([&] { return box->GetValue(); }));
  EXPECT_FALSE(ApplyEnabled()) << "nothing changed yet";
  Screenshot(sheet, "browser-page");
  // The field shows the program without its arguments, so writing the field back would lose
  // "--private --title x". With no edit, OK has to leave the option alone.
  Close(wxID_OK);
  EXPECT_EQ(Browser(), "/usr/bin/web-browser --private --title x") << "the arguments stay";
  EXPECT_EQ(Synchronize(), 1);
}

TEST_F(OptionsSheet, WithTheDesktopsBrowserShowsItsProgramAndLeavesTheOptionEmpty) {
  DesktopBrowser desktop;
  ASSERT_TRUE(desktop.Ready());
  SetBrowserOptions("", 1);
  Open();
  EXPECT_EQ(Field(), wxString::FromUTF8(desktop.browser.Path().c_str()));
  Close(wxID_OK);
  // The field showed a path, yet the option stays empty, so the desktop's choice goes on being
  // used.
  EXPECT_EQ(Browser(), "");
}

TEST_F(OptionsSheet, AnEditedFieldReplacesTheWholeOptionAndAClearedOneEmptiesIt) {
  SetBrowserOptions("/usr/bin/web-browser --private", 1);
  Open();
  TypeIntoField("/opt/other/browse");
  EXPECT_TRUE(ApplyEnabled());
  Close(wxID_OK);
  // "--private" goes as well: the typed text replaces the arguments along with the program.
  EXPECT_EQ(Browser(), "/opt/other/browse");

  Open();
  TypeIntoField("");
  Close(wxID_OK);
  EXPECT_EQ(Browser(), "") << "the desktop's browser is used from now on";
  // The record never shows an empty program.
  Open();
  EXPECT_FALSE(Field().empty());
  Close(wxID_CANCEL);
}

TEST_F(OptionsSheet, ApplySetsSynchronizingAtOnceAndCancelChangesNothing) {
  RecordingHost host;
  ASSERT_EQ(OnUi([] { return StartDdeServer(); }), 0);
  SetBrowserOptions("/usr/bin/web-browser", 1);
  Open();
  Click(box);
  ASSERT_TRUE(UiWaitFor([&] { return !box->GetValue(); }));
  EXPECT_TRUE(ApplyEnabled());
  ClickButton(wxID_APPLY);
  ASSERT_TRUE(WaitFor([&] { return Synchronize() == 0; })) << "Apply sets it at once";
  // Apply is disabled again because what the sheet shows is now what is stored.
  EXPECT_FALSE(ApplyEnabled());
  Screenshot(sheet, "applied");
  // The sheet is still up; an echo that comes now is dropped.
  ipc::ClientConversation conversation;
  ASSERT_EQ(conversation.Connect("FENWOLD", "WWW_URLEcho", ipc::Clock::now() + 5s), ipc::Outcome::kOk);
  // Acknowledged although it is dropped; the drop shows at the end of the test, after idle time,
  // in the host's empty list.
  EXPECT_EQ(conversation.Poke("\"http://h/a.html\",\"text/html\"", ipc::Clock::now() + 5s), ipc::Outcome::kOk);

  // Changes that are cancelled go nowhere.
  TypeIntoField("/opt/cancelled");
  Click(box);
  Close(wxID_CANCEL);
  EXPECT_EQ(Browser(), "/usr/bin/web-browser");
  EXPECT_EQ(Synchronize(), 0);
  EXPECT_TRUE(UiWaitFor([] { return true; }));
  EXPECT_TRUE(host.Echoes().empty());
}

TEST_F(OptionsSheet, BrowseOffersTheProgramWhereItsFolderExists) {
  const std::string folder = PeerFolder();
  // The option falls into folder, program and argument: Browse is expected to offer the folder and
  // "browser-now", and to leave out "--x".
  SetBrowserOptions(folder + "/browser-now --x", 1);
  PathAnswers answers;
  // Answers are used in the order queued: the first Browse gets a path with a space in it, the
  // second is cancelled.
  answers.Queue(wxString::FromUTF8((folder + "/chosen browser").c_str()));
  answers.Queue(std::nullopt);
  Open();
  ClickButton(CBrowserPage::kBrowse);
  ASSERT_TRUE(WaitFor([&] { return Field() == wxString::FromUTF8((folder + "/chosen browser").c_str()); }));
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_TRUE(UiWaitFor([&] { return edit->HasFocus(); })) << "the focus goes back to the field";
  // A second Browse from a program whose folder is missing: no initial name.
  TypeIntoField("/no/such/folder/browser");
  ClickButton(CBrowserPage::kBrowse);
  ASSERT_TRUE(WaitFor([&] { return answers.Requests().size() == 2; }));
  EXPECT_EQ(Field(), "/no/such/folder/browser") << "cancelled: the field stays";
  Close(wxID_OK);
  EXPECT_EQ(Browser(), "/no/such/folder/browser");

  const std::vector<PathRequest> requests = answers.Requests();
  EXPECT_EQ(requests[0].kind, PathRequest::kOpenFile);
  EXPECT_EQ(requests[0].title, "Open Application");
  EXPECT_EQ(requests[0].wildcard, "Programs (*.exe)|*|All Files (*.*)|*");
  EXPECT_EQ(requests[0].defaultExtension, "");
  EXPECT_FALSE(requests[0].overwritePrompt);
  EXPECT_EQ(requests[0].initialFolder, wxString::FromUTF8(folder.c_str()));
  EXPECT_EQ(requests[0].initialName, "browser-now");
  // The folder in the field does not exist, so neither it nor the name "browser" is offered.
  EXPECT_EQ(requests[1].initialFolder, "");
  EXPECT_EQ(requests[1].initialName, "");
}

}  // namespace
