// Verify Links in the running program: the command of a map window, its two
// dialogs, and the map window's tree brought up to date afterwards, so that
// the target that is gone now shows red; enabled only with a map window and
// while nothing is busy.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/busy_state.h"
#include "core/command_state.h"
#include "core/settings.h"
#include "dialog_support.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "nginx_fixture.h"
#include "res/commands.h"
#include "scratch_folder.h"
#include "tree/map_tree_ctrl.h"

namespace fs = std::filesystem;

namespace {

using namespace gui;
using dlgtest::DialogShown;
using dlgtest::IntSetting;
using dlgtest::SetSetting;
using dlgtest::Tap;
using dlgtest::WaitForDialog;

constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR

void PostCommand(int command) {
  Post([command] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  });
}

// The labels of the tree's red rows.
std::vector<std::string> RedRows(CMapTreeCtrl* tree) {
  return OnUi([tree] {
    std::vector<std::string> red;
    for (int i = 0; i < tree->RowCount(); ++i) {
      const NodeItem item = tree->ItemAtRow(i);
      if (tree->ItemColour(item) == kRed) red.push_back(tree->GetItemText(item));
    }
    return red;
  });
}

class VerifyLinksCommand : public doctest::DocumentTest {
 protected:
  void SetUp() override {
    savedOnSite_ = IntSetting(kOptVerifyOnsiteLinks);
    savedOffSite_ = IntSetting(kOptVerifyOffsiteLinks);
  }
  void TearDown() override {
    SetSetting(kOptVerifyOnsiteLinks, savedOnSite_);
    SetSetting(kOptVerifyOffsiteLinks, savedOffSite_);
    DocumentTest::TearDown();
  }

 private:
  int savedOnSite_ = 1, savedOffSite_ = 1;
};

TEST_F(VerifyLinksCommand, TurnsTheTargetOfTheRemovedPageRedInTheMapWindow) {
  EXPECT_FALSE(doctest::Enabled(cmd::kVerifyLinks)) << "no map window";
  ScratchFolder folder("verified-window");
  const auto write = [&](const std::string& name, const std::string& body) {
    std::ofstream(folder.Path() + "/" + name) << body;
  };
  write("index.html",
        "<html><a href=\"a.html\">Alpha</a> <a href=\"b.html\">Beta</a></html>");
  write("a.html", "<html><a href=\"b.html\">Beta again</a></html>");
  write("b.html", "<html>Beta</html>");
  NginxFixture nginx(folder.Path());
  ASSERT_TRUE(nginx.Running()) << nginx.Error();
  CFenwoldDoc* doc = doctest::NewMapOf(nginx.Url("/index.html"));
  ASSERT_TRUE(doc);
  doctest::Explore(doc, 3);
  CMapTreeCtrl* tree = doctest::TreeOf(doc);
  EXPECT_TRUE(RedRows(tree).empty());
  EXPECT_TRUE(doctest::Enabled(cmd::kVerifyLinks));
  EXPECT_FALSE(OnUi([] {
    CBusyState busy(true);
    return IsCommandEnabled(TheMainFrame(), cmd::kVerifyLinks);
  }));

  fs::remove(folder.Path() + "/b.html");
  SetSetting(kOptVerifyOnsiteLinks, 1);
  SetSetting(kOptVerifyOffsiteLinks, 1);
  PostCommand(cmd::kVerifyLinks);
  wxDialog* options = WaitForDialog("Verify Links");
  ASSERT_TRUE(options);
  Tap("Return");  // Verify
  // Done when the dialogs are gone and the tree shows what was found (the
  // two dialogs leave a moment between them with neither shown).
  ASSERT_TRUE(UiWaitFor([tree] {
    return !DialogShown("Verify Links") && !DialogShown("Verifying Links...") &&
           !CBusyState::Active() && !RedRows(tree).empty() &&
           wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop();
  }));
  const std::vector<std::string> red = RedRows(tree);
  ASSERT_EQ(red.size(), 1u) << "only the page that is gone";
  EXPECT_EQ(red[0], "Beta") << "the page's link text labels it";
  doctest::Shot("verified-window");
}

}  // namespace
