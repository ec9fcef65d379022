// The end-to-end harness's own rules: a test that ends under an open modal
// dialog still lets the program end quietly, an unexpected dialog or
// message box fails the test with its texts, a window that never paints
// fails its screenshot, and a command the user could not give fails.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <atomic>

#include "frame/main_frame.h"
#include "gui_app.h"
#include "res/commands.h"
#include "scenario.h"

namespace {

using namespace gui;

// The program ends with these still open (ctest sees the exit status): a
// dialog, and a real message box run from inside it.
TEST(Harness, ATestThatEndsUnderOpenModalDialogsLetsTheProgramEndQuietly) {
  std::atomic<bool> boxShown{false};
  Post([&boxShown] {
    wxDialog dialog(TheMainFrame(), wxID_ANY, "Left open");
    dialog.SetSize(300, 200);
    dialog.CallAfter([&boxShown] {
      boxShown = true;
      wxMessageBox("A message nobody answers", "Left open too", wxYES_NO, TheMainFrame());
    });
    dialog.ShowModal();
  });
  ASSERT_TRUE(WaitFor([&] { return boxShown.load(); }));
  ASSERT_TRUE(WaitFor([] {
    for (const XWindowInfo& window : X().TopLevels())
      if (window.title == "Left open too") return true;
    return false;
  }));
}

TEST(Harness, AnUnexpectedDialogOrMessageBoxFailsWithItsTextsAndGoes) {
  DialogDriver driver;
  std::atomic<bool> over{false};
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      {
        Post([&over] {
          wxDialog dialog(TheMainFrame(), wxID_ANY, "Surprise");
          auto* sizer = new wxBoxSizer(wxVERTICAL);
          sizer->Add(new wxStaticText(&dialog, wxID_ANY, "Nobody asked for me"));
          dialog.SetSizerAndFit(sizer);
          dialog.ShowModal();
          over = true;
        });
        WaitFor([&] { return over.load(); });
      },
      "unexpected dialog wxDialog \"Surprise\" | Nobody asked for me");
  EXPECT_TRUE(over);
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
      OnUi([] { return wxMessageBox("Really?", "Question", wxYES_NO | wxICON_QUESTION); }),
      "unexpected message box \"Question\": Really?");
  ASSERT_EQ(driver.Messages().size(), 1u);
  EXPECT_EQ(driver.Messages()[0].caption, "Question");
}

TEST(Harness, AnExpectedDialogIsFoundItsMessagesAnswered) {
  DialogDriver driver;
  driver.Expect("wxDialog", "Asked for");
  std::atomic<int> result{0};
  Post([&result] {
    wxDialog dialog(TheMainFrame(), wxID_ANY, "Asked for");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(&dialog, wxID_ANY, "Expected"), 0, wxALL, 10);
    sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL, 10);
    dialog.SetSizerAndFit(sizer);
    result = dialog.ShowModal();
  });
  wxDialog* dialog = driver.WaitForDialog("wxDialog", "Asked for");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(driver.OpenDialogs(), (std::vector<std::string>{"wxDialog \"Asked for\""}));
  driver.ExpectMessage(wxID_YES);
  EXPECT_EQ(OnUi([dialog] { return wxMessageBox("Sure?", "Inside", wxYES_NO, dialog); }), wxYES);
  PressButton(dialog, wxID_OK);
  EXPECT_TRUE(driver.WaitUntilNoDialog());
  EXPECT_TRUE(WaitFor([&] { return result.load() == wxID_OK; }));
}

TEST(Harness, AWindowThatNeverPaintsFailsItsScreenshot) {
  wxFrame* blank = OnUi([] {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Blank", wxPoint(50, 50), wxSize(200, 150));
    frame->SetBackgroundColour(*wxWHITE);
    frame->Show();
    return frame;
  });
  ASSERT_TRUE(UiWaitFor([blank] { return blank->IsShownOnScreen(); }));
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(Screenshot(blank, "blank"), "it never painted");
  OnUi([blank] { return blank->Destroy(); });
}

TEST(Harness, ACommandTheUserCannotGiveFailsAndIsNotSent) {
  // Close All is in no menu, key or button of edition 0 without a map;
  // Statistics is on the toolbar but disabled without one.
  EXPECT_NONFATAL_FAILURE(Command(cmd::kCloseAll), "is not offered");
  EXPECT_NONFATAL_FAILURE(Command(cmd::kStatistics), "is disabled");
  EXPECT_TRUE(Offered(cmd::kAbout));
}

}  // namespace
