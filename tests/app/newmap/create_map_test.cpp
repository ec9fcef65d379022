// The Create Map dialog as its user meets it: compact at opening, the
// options shown and hidden, the home page and the gateway folder chosen
// with Browse (the folder offered again by the next Create Map of the run),
// the entries remembered on OK only, and the map of a folder of local files
// made without one HTTP request. Then the user's defaults as a new map
// takes them, through the dialog.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/dialog.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/settings.h"
#include "defaults_support.h"
#include "dialog_support.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/newmap/new_map.h"
#include "filters/label_set.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "scratch_folder.h"
#include "types/object_types.h"

namespace fs = std::filesystem;

namespace {

using namespace dlgtest;
using namespace gui;

// Parent folders are created first because an ofstream does not make them. The temporary stream
// closes at the end of its statement, so the file is complete on disk when the function returns.
void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A site of local files: pages, images and a folder of gateway programs.
struct LocalSite {
  // The home page links to two other pages, two images and two gateway programs, and about.html
  // links back to it. A map made from it therefore has 3 pages, with the home page counted once, 2
  // images and 2 gateways; changing the markup here changes the counts asserted below.
  LocalSite() : folder("local-site") {
    WriteFile(Home(),
              "<html><body><a href=\"about.html\">About</a> <a href=\"news/today.html\">News</a>"
              "<img src=\"images/logo.gif\"> <img src=\"images/photo.jpg\">"
              "<a href=\"cgi-bin/search.cgi\">Search</a>"
              "<form action=\"cgi-bin/mail.cgi\" method=\"post\"></form></body></html>");
    WriteFile(folder.Path() + "/about.html", "<html><a href=\"index.html\">Home</a></html>");
    WriteFile(folder.Path() + "/news/today.html", "<html>News</html>");
    WriteFile(folder.Path() + "/images/logo.gif", "GIF89a");
    WriteFile(folder.Path() + "/images/photo.jpg", "\xFF\xD8\xFF");
    WriteFile(Gateways() + "/search.cgi", "#!/bin/sh\n");
    WriteFile(Gateways() + "/mail.cgi", "#!/bin/sh\n");
  }
  std::string Home() const { return folder.Path() + "/index.html"; }
  std::string Gateways() const { return folder.Path() + "/cgi-bin"; }
  ScratchFolder folder;
};

// Settings 8, 32 and 34 as the test left them, put back at the end.
class CreateMap : public ::testing::Test {
 protected:
  // The settings are read before the test body changes them. The last gateway folder is held by
  // the dialog class, not by one dialog, so it would carry over from an earlier test in the
  // process; the first Browse below is expected to start from an empty folder.
  void SetUp() override {
    saved_ = {IntSetting(kOptExploreSite), TextSetting(kOptHomePage), TextSetting(kOptDomain)};
    OnUi([] {
      CCreateMapDlg::ForgetLastGatewayFolder();
      return 0;
    });
  }
  // gtest runs this after a failed ASSERT in the body too, so the settings come back in either
  // case. The map is dropped through OnUi because Clear belongs to the UI thread.
  void TearDown() override {
    SetSetting(kOptExploreSite, saved_.explore);
    SetSetting(kOptHomePage, saved_.home);
    SetSetting(kOptDomain, saved_.domain);
    OnUi([this] {
      document.Clear();
      return 0;
    });
  }

  // The runs capture this by reference. As a member of the fixture it outlives a ModalRun local to
  // the test body, also when an ASSERT leaves the body early.
  StandInDocument document;

 private:
  struct {
    int explore;
    std::string home, domain;
  } saved_;
};

wxSize SizeOf(wxDialog* dialog) {
  return OnUi([&] { return dialog->GetSize(); });
}

// Three runs of the dialog share one PathAnswers, so its list of requests grows across them: index
// 0 comes from the cancelled run, 1 and 2 from the run ended with OK, 3 from the last. Another
// Browse in between would shift these indexes.
TEST_F(CreateMap, MakesTheMapOfLocalFilesWithTheEntriesAndRemembersThemOnOkOnly) {
  LocalSite site;
  HttpTestServer server;  // the domain's server, which is never asked
  // The domain names the test server's own port, so a request to the domain while the map is made
  // would be recorded there.
  const std::string domain = "127.0.0.1:" + std::to_string(server.Port());
  SetSetting(kOptExploreSite, 0);
  SetSetting(kOptHomePage, "/nowhere/at/all/home.html");
  SetSetting(kOptDomain, "old.example");
  PathAnswers paths;

  // First the user looks, chooses a gateway folder, and cancels.
  {
    ModalRun run([this] { return RunNewMapDialog(0, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("Create Map");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextOf(dialog, newmapdlg::kHomePath), "/nowhere/at/all/home.html");
    EXPECT_EQ(TextOf(dialog, newmapdlg::kDomain), "old.example");
    EXPECT_FALSE(IsChecked(dialog, newmapdlg::kExploreSite));
    EXPECT_EQ(TextOf(dialog, newmapdlg::kCgiDirectory), "");
    EXPECT_EQ(FocusedId(), newmapdlg::kHomePath);
    EXPECT_EQ(DefaultButtonOf(dialog), wxID_OK);

    // Compact at opening; the options come and go.
    EXPECT_EQ(TextOf(dialog, newmapdlg::kOptions), "&Options >>");
    const wxSize compact = SizeOf(dialog);
    const wxRect help = OnUi([&] { return Control(dialog, newmapdlg::kHelp)->GetRect(); });
    const wxRect gateways =
        OnUi([&] { return Control(dialog, newmapdlg::kCgiDirectory)->GetRect(); });
    // GetRight names the last pixel inside the control, so 1 is added to reach its edge: a Help
    // button at x 300 and 80 wide gives 379 and an edge of 380. FromDIP scales the margin of 12
    // with the screen's resolution.
    EXPECT_LE(compact.x, help.GetRight() + 1 + OnUi([&] { return dialog->FromDIP(12); }));
    // Hidden means lying beyond the dialog's right edge: positions are compared, and the control
    // is not asked whether it is shown.
    EXPECT_GE(gateways.x, compact.x) << "the gateway folder is hidden";
    Screenshot(dialog, "compact");
    ClickControl(dialog, newmapdlg::kOptions);
    ASSERT_TRUE(UiWaitFor([&] { return dialog->GetSize() != compact; }));
    EXPECT_EQ(TextOf(dialog, newmapdlg::kOptions), "<< &Options");
    const wxSize full = SizeOf(dialog);
    EXPECT_GT(full.x, gateways.GetRight());
    Screenshot(dialog, "full");
    ClickControl(dialog, newmapdlg::kOptions);
    ASSERT_TRUE(UiWaitFor([&] { return dialog->GetSize() == compact; }));
    EXPECT_EQ(TextOf(dialog, newmapdlg::kOptions), "&Options >>");
    ClickControl(dialog, newmapdlg::kOptions);
    ASSERT_TRUE(UiWaitFor([&] { return dialog->GetSize() == full; }));
    // This Browse button lies in the part just uncovered; a click sent before the X window has
    // grown could land outside it.
    ASSERT_TRUE(WaitUntilShownWhole(dialog, newmapdlg::kBrowseCgiDirectory));

    // A domain that no setting holds shows whether Browse reloads the other entries.
    TypeInto(dialog, newmapdlg::kDomain, "typed.example");
    paths.Queue(wxString::FromUTF8(site.Gateways()));
    ClickControl(dialog, newmapdlg::kBrowseCgiDirectory);
    ASSERT_TRUE(UiWaitFor([&] {
      return TextOf(dialog, newmapdlg::kCgiDirectory) == wxString::FromUTF8(site.Gateways());
    }));
    EXPECT_EQ(TextOf(dialog, newmapdlg::kDomain), "typed.example") << "the typed entry stays";
    EXPECT_EQ(TextOf(dialog, newmapdlg::kHomePath), "/nowhere/at/all/home.html");
    ClickControl(dialog, wxID_CANCEL);
    ASSERT_TRUE(run.WaitDone());
    EXPECT_EQ(run.Result(), 0);
  }
  EXPECT_EQ(document.adopted, 0);
  EXPECT_EQ(IntSetting(kOptExploreSite), 0);
  EXPECT_EQ(TextSetting(kOptHomePage), "/nowhere/at/all/home.html");
  EXPECT_EQ(TextSetting(kOptDomain), "old.example");
  ASSERT_EQ(paths.Requests().size(), 1u);
  EXPECT_EQ(paths.Requests()[0].kind, PathRequest::kFolder);
  EXPECT_EQ(paths.Requests()[0].initialFolder, "");

  // Then the map: the home page by Browse, the domain typed, the gateway
  // folder offered where it was chosen before.
  {
    ModalRun run([this] { return RunNewMapDialog(0, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("Create Map");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextOf(dialog, newmapdlg::kCgiDirectory), "") << "each dialog starts without one";
    paths.Queue(wxString::FromUTF8(site.Home()));
    ClickControl(dialog, newmapdlg::kBrowseHomePage);
    ASSERT_TRUE(UiWaitFor(
        [&] { return TextOf(dialog, newmapdlg::kHomePath) == wxString::FromUTF8(site.Home()); }));
    TypeInto(dialog, newmapdlg::kDomain, domain);
    ClickControl(dialog, newmapdlg::kOptions);
    ASSERT_TRUE(WaitUntilShownWhole(dialog, newmapdlg::kBrowseCgiDirectory));
    paths.Queue(wxString::FromUTF8(site.Gateways()));
    ClickControl(dialog, newmapdlg::kBrowseCgiDirectory);
    ASSERT_TRUE(UiWaitFor([&] {
      return TextOf(dialog, newmapdlg::kCgiDirectory) == wxString::FromUTF8(site.Gateways());
    }));
    ClickControl(dialog, newmapdlg::kExploreSite);
    ASSERT_TRUE(UiWaitFor([&] { return IsChecked(dialog, newmapdlg::kExploreSite); }));
    Screenshot(dialog, "filled");
    ClickControl(dialog, wxID_OK);
    ASSERT_TRUE(run.WaitDone());
    EXPECT_EQ(run.Result(), 1);
  }
  const std::vector<PathRequest> requests = paths.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].kind, PathRequest::kOpenFile);
  EXPECT_EQ(requests[1].wildcard,
            "HTML Pages (*.htm,*.html)|*.htm;*.html;*.HTM;*.HTML|All Files (*.*)|*.*");
  EXPECT_EQ(requests[1].initialName, "") << "the remembered page's folder does not exist";
  // This folder was chosen in the run that was cancelled, so the starting point of the next Browse
  // is kept even on Cancel, unlike the three settings.
  EXPECT_EQ(requests[2].initialFolder, wxString::FromUTF8(site.Gateways()));

  EXPECT_EQ(IntSetting(kOptExploreSite), 1);
  EXPECT_EQ(TextSetting(kOptHomePage), site.Home());
  EXPECT_EQ(TextSetting(kOptDomain), domain);
  EXPECT_EQ(document.title, domain);
  ASSERT_TRUE(document.map && document.server);
  // This lambda returns nothing because ASSERT_TRUE leaves its function with a plain return; a
  // failure there ends only the lambda, not the test.
  OnUi([&] {
    SITE& map = *document.map;
    EXPECT_EQ(map.bLocal, 1);
    ASSERT_TRUE(map.HomePage);
    EXPECT_EQ(map.HomePage->bInstance, 1);
    EXPECT_EQ(map.Pages.count, 3u);
    EXPECT_EQ(map.Images.count, 2u);
    EXPECT_EQ(map.Gateways.count, 2u);
    EXPECT_STREQ(document.server->ServerDomain, domain.c_str());
  });
  EXPECT_TRUE(server.Requests().empty()) << "a map of local files is read from the disk";

  // A Browse of the home page starts at the page remembered.
  {
    ModalRun run([this] { return RunNewMapDialog(0, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("Create Map");
    ASSERT_TRUE(dialog);
    // An empty answer stands for a chooser closed without a choice. The entry does not change
    // then, so the test waits for the fourth request instead.
    paths.Queue(std::nullopt);
    ClickControl(dialog, newmapdlg::kBrowseHomePage);
    ASSERT_TRUE(WaitFor([&] { return paths.Requests().size() == 4u; }));
    EXPECT_EQ(paths.Requests()[3].initialFolder, wxString::FromUTF8(site.folder.Path()));
    EXPECT_EQ(paths.Requests()[3].initialName, "index.html");
    EXPECT_EQ(TextOf(dialog, newmapdlg::kHomePath), wxString::FromUTF8(site.Home()));
    Tap("Escape");
    ASSERT_TRUE(run.WaitDone());
    EXPECT_EQ(run.Result(), 0);
  }
}

TEST_F(CreateMap, TheMnemonicsAndTabReachTheControlsInTheTemplatesOrder) {
  // Empty entries keep OK disabled, which takes it out of the Tab order checked below.
  SetSetting(kOptHomePage, "");
  SetSetting(kOptDomain, "");
  ModalRun run([this] { return RunNewMapDialog(0, document, TheMainFrame()); });
  wxDialog* dialog = WaitForDialog("Create Map");
  ASSERT_TRUE(dialog);
  PressKey('D', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([] { return FocusedId() == newmapdlg::kDomain; }));
  PressKey('P', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([] { return FocusedId() == newmapdlg::kHomePath; }));
  PressKey('X', wxMOD_ALT);
  // The test does not set the starting state, so the box is compared with the setting it was
  // loaded from: after one Alt+X it must be the opposite.
  EXPECT_TRUE(UiWaitFor([&] { return IsChecked(dialog, newmapdlg::kExploreSite) !=
                                     (GetOption(kOptExploreSite, kOptInt).number != 0); }));
  // Tab from the home page: its Browse, the domain, the box; OK is
  // disabled, so Cancel, then the options button.
  OnUi([&] {
    Control(dialog, newmapdlg::kHomePath)->SetFocus();
    return 0;
  });
  // int{} gives the list one element type, since wxID_CANCEL belongs to an enumeration of
  // wxWidgets. Each step waits for the focus to arrive before the next Tab is sent.
  for (int expected : {int{newmapdlg::kBrowseHomePage}, int{newmapdlg::kDomain},
                       int{newmapdlg::kExploreSite}, int{wxID_CANCEL}, int{newmapdlg::kOptions}}) {
    Tap("Tab");
    EXPECT_TRUE(WaitFor([&] { return FocusedId() == expected; })) << expected;
  }
  PressKey('O', wxMOD_ALT);
  EXPECT_TRUE(UiWaitFor([&] { return TextOf(dialog, newmapdlg::kOptions) == "<< &Options"; }));
  PressKey('C', wxMOD_ALT);
  EXPECT_TRUE(WaitFor([] { return FocusedId() == newmapdlg::kCgiDirectory; })) << FocusedId();
  // With OK enabled, Alt+O still shows and hides the options.
  TypeInto(dialog, newmapdlg::kHomePath, "/srv/index.html");
  TypeInto(dialog, newmapdlg::kDomain, "example.org");
  ASSERT_TRUE(IsEnabled(dialog, wxID_OK));
  PressKey('O', wxMOD_ALT);
  EXPECT_TRUE(UiWaitFor([&] { return TextOf(dialog, newmapdlg::kOptions) == "&Options >>"; }));
  Tap("Escape");
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.Result(), 0);
}

// --- The user's defaults --------------------------------------------------------

constexpr uint16_t kPageCode = 0x301;
// The low byte of 0x0756 comes first, so a map that took this filter has 0x56 in Options[0], and
// its entry for kPageCode has flags 0. The two values are the marks that tell the file's filter
// from the map's own.
const std::string kDisplayBody = FilterBody(0x0756, {{0x00, kPageCode}});
const std::string kLabelsFile = RecordFileBytes(LabelBody(1, 3, 1, {{4, 1, kPageCode}}));

using CreateMapDefaults = DefaultsTest;

TEST_F(CreateMapDefaults, ANewMapTakesTheUsersDefaultsAsTheProgramOptionsSay) {
  LocalSite site;
  // Where the filter is not taken, the map keeps icons 0 and expansion 1 and does not follow the
  // settings. With the body alone, icons are the inverse of setting 21 and expansion equals
  // setting 22: settings 1 0 give 0 0. Extra bytes go before the settings: a first byte of 1 gives
  // icons 1 although setting 21 is 1, and a second of 0 gives expansion 0 although setting 22 is
  // 1. With one extra byte, expansion is 1 even with setting 22 at 0. The length 2 in the last row
  // keeps its zero byte.
  const struct {
    const char* what;
    bool options;  // program options 2 and 3
    std::optional<std::string> displayFile;  // none: no file
    int showLinksAsLinks, allowLinkExpansion;  // settings 21 and 22
    bool filterTaken;
    uint8_t linksAsIcons, allowExpansion;
  } cases[] = {
      {"options 2 and 3 off", false, RecordFileBytes(kDisplayBody + "\1\0"), 0, 0, false, 0, 1},
      {"no display file", true, std::nullopt, 0, 0, false, 0, 1},
      {"body only, settings 0 1", true, RecordFileBytes(kDisplayBody), 0, 1, true, 1, 1},
      {"body only, settings 1 0", true, RecordFileBytes(kDisplayBody), 1, 0, true, 0, 0},
      {"body and one byte", true, RecordFileBytes(kDisplayBody + "\1"), 1, 0, true, 1, 1},
      {"body and two bytes", true, RecordFileBytes(kDisplayBody + std::string("\1\0", 2)), 0, 1,
       true, 1, 0},
  };
  // It watches over all the rows, so the check at the end also shows that a missing display file
  // brings up no message.
  MessageBoxAnswers boxes;
  StandInDocument document;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    // The file of the row before would otherwise still be there for the row that wants none. The
    // error_code overload keeps a failed removal from throwing.
    fs::remove(UserFile(DefaultsKind::kDisplay), ignored);
    if (c.displayFile) WriteFileBytes(UserFile(DefaultsKind::kDisplay), *c.displayFile);
    // The labels file is present in each row, so the program option alone decides whether the map
    // takes it.
    WriteFileBytes(UserFile(DefaultsKind::kLabels), kLabelsFile);
    SetProgramOptions(c.options, c.options, false, false);
    SetDisplaySettings(c.showLinksAsLinks, c.allowLinkExpansion);
    // Both entries are filled before the dialog opens, so OK is enabled and Return can press it at
    // once.
    SetSetting(kOptHomePage, site.Home());
    SetSetting(kOptDomain, "local.example");

    ModalRun run([&] { return RunNewMapDialog(0, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("Create Map");
    ASSERT_TRUE(dialog);
    Tap("Return");
    ASSERT_TRUE(run.WaitDone());
    ASSERT_EQ(run.Result(), 1);
    OnUi([&] {
      const SITE& map = *document.map;
      // Comparing each mark with filterTaken checks both directions: it must be there when the
      // file is used and absent when it is not.
      EXPECT_EQ(map.DisplayFilter.Options[0] == 0x56, c.filterTaken);
      EXPECT_EQ(map.DisplayFilter.Entries[FindObjectType(kPageCode)->index].flags == 0,
                c.filterTaken);
      EXPECT_EQ(map.LabelSet.bSameForAll == 1, c.options) << "the labels follow option 3";
      EXPECT_EQ(map.bLinksAsIcons, c.linksAsIcons);
      EXPECT_EQ(map.bAllowExpansion, c.allowExpansion);
      document.Clear();
      return 0;
    });
  }
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

}  // namespace
