// Opening pages in the browser from a map window of each edition, with the
// fake browser of the launcher's tests as the browser of option 25: Launch
// Browser (helper 0) from the menu and a double click on a page's label
// reach it; edition 0's helper submenu names it each time it opens; the
// View menu's Program Options / Browser Configuration opens the sheet.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>

#include "core/settings.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_hint.h"
#include "edition_fixture.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "launch/dde_service.h"
#include "launch/options_sheet.h"
#include "launch_fixture.h"
#include "map_builder.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"

using namespace gui;
using namespace edition_test;
using namespace launchtest;
using namespace std::chrono_literals;

namespace {

constexpr const char* kSite = "http://127.0.0.1:9/site/";

// Gives each test a map window with a home page and two child pages. The page pointers are
// borrowed: the site that holds them goes to the document in OpenMapWindow, so they are for use
// only until TearDown closes the map windows.
class HelperLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    OnUi([] { return StartDdeServer(); });
    // The pages are made before OpenMapWindow, because that call takes the site out of the
    // builder.
    OnUi([&] {
      PAGE* home = builder.Page("index.html");
      builder.site->HomePage = home;
      home->bDynamic = 0;
      first = builder.Child("first.html", home);
      second = builder.Child("second.html", home);
      return 0;
    });
    window = OpenMapWindow("launching", &builder);
    // A fatal failure in SetUp skips the test body, and returning here also keeps the next line
    // from asking a null view for its tree. TearDown still runs.
    ASSERT_NE(window.view, nullptr);
    tree = OnUi([&] { return window.view->Tree(); });
  }
  void TearDown() override {
    CloseMapWindows();
    // The browser option belongs to the whole program, not to the map window, so the path a test
    // set is replaced here.
    SetBrowserOptions("", 1);
  }
  // The screen point of the label of `page`'s row, shown first, once the
  // map window is laid out and painted; (-1, -1) when it has no row.
  wxPoint LabelOf(PAGE* page) {
    OnUi([&] {
      window.doc->SendHint(hint::kReveal, page);
      return 0;
    });
    // One measurement, made in a single visit to the user-interface thread so that the tree can't
    // change between finding the row and reading its label. It answers (-1, -1) while the row is
    // missing or its label rectangle is empty.
    const auto point = [&] {
      return OnUi([&] {
        NodeItem found = 0;
        for (NodeItem item = tree->GetFirstChild(tree->GetRootItem()); item && !found;
             item = tree->GetNextSibling(item)) {
          const CNodeItemRecord* record = tree->GetItemData(item);
          // Rows are matched by the page object itself, so two pages with equal labels can't be
          // confused.
          if (record && record->Object == page) found = item;
        }
        if (!found) return wxPoint(-1, -1);
        // Scrolling the row into view may move it, so the label is measured only after this and
        // the repaint.
        tree->EnsureVisible(found);
        tree->Update();
        const wxRect label = tree->LabelRect(found);
        if (label.IsEmpty()) return wxPoint(-1, -1);
        return tree->ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
      });
    };
    wxPoint last(-1, -1);
    // The point counts once two polls in a row agree. From the start value (-1, -1), a first
    // reading of (300, 200) is not settled, and a second equal one is. Two readings of (-1, -1)
    // never settle, so a page without a row takes the full ten seconds and gives (-1, -1).
    WaitFor([&] {
      const wxPoint now = point();
      const bool settled = now == last && now != wxPoint(-1, -1);
      last = now;
      return settled;
    }, 10s);
    return last;
  }
  // Waits until the toolkit takes the next press for a click of its own.
  static void AwaitDoubleClickTime(std::chrono::steady_clock::time_point lastClick) {
    const int ms = OnUi([] { return wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC); });
    // The metric can be unknown, which is reported as a negative number; 400 ms then stands in. A
    // metric of 250 makes the next press due 350 ms after the last click, an unknown one 500 ms.
    const auto due = lastClick + std::chrono::milliseconds((ms > 0 ? ms : 400) + 100);
    WaitFor([&] { return std::chrono::steady_clock::now() >= due; });
  }
  static std::string UrlOf(PAGE* page) {
    return OnUi([page] { return std::string(page->ObjectURL->CanonicalText()); });
  }
  static bool Requested(const FakeBrowser& browser, const std::string& url) {
    // The whole line has to match, so a request for the right page with other arguments doesn't
    // count.
    const std::string request = "request WWW_OpenURL \"" + url + "\",,0xFFFFFFFF,0,,,,,";
    const std::vector<std::string> said = browser.Conversation();
    return std::find(said.begin(), said.end(), request) != said.end();
  }

  MapBuilder builder{(std::string(kSite) + "index.html").c_str()};
  PAGE* first = nullptr;
  PAGE* second = nullptr;
  MapWindow window;
  CMapTreeCtrl* tree = nullptr;
};

TEST_F(HelperLaunch, LaunchBrowserAndADoubleClickOpenThePageInTheBrowser) {
  FakeBrowser browser("fakebrowser");
  SetBrowserOptions(browser.Path() + " --new-window", 0);

  // The user selects the first page and chooses Launch Browser.
  const wxPoint firstLabel = LabelOf(first);
  ASSERT_NE(firstLabel, wxPoint(-1, -1)) << "the page has no row";
  ClickAt(firstLabel);
  // Taken after the click has been sent, so the later wait can't come out too short.
  const auto clicked = std::chrono::steady_clock::now();
  ASSERT_TRUE(UiWaitFor([&] { return window.view->CurrentObject() == first; }));
  OnUi([] {
    CMainFrame* frame = TheMainFrame();
    // The command goes straight to the frame as a menu event; no menu is opened for it.
    wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kLaunchHelper0));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return 0;
  });
  ASSERT_TRUE(WaitFor([&] { return Requested(browser, UrlOf(first)); }))
      << "Launch Browser did not reach the browser";
  ASSERT_EQ(browser.Starts().size(), 1u);
  // The option's own argument comes first and the page's address is added at the end.
  EXPECT_EQ(browser.Starts()[0],
            (std::vector<std::string>{browser.Path(), "--new-window", UrlOf(first)}));

  // A double click on the second page's label opens it in the same browser.
  AwaitDoubleClickTime(clicked);
  MovePointerTo(LabelOf(second));
  // Nothing is waited for between the two presses, so that both fall within the double-click time.
  for (int i = 0; i < 2; ++i) {
    X().Button(1, true);
    X().Button(1, false);
  }
  EXPECT_TRUE(WaitFor([&] { return Requested(browser, UrlOf(second)); }))
      << "the double click did not reach the browser";
  EXPECT_EQ(browser.Starts().size(), 1u) << "the running browser was started again";
  Shot(TheMainFrame(), "launched");

  // Helpers 1-9 (edition 0's helper commands) open it in the browser too.
  ASSERT_TRUE(UiWaitFor([&] { return window.view->CurrentObject() == second; }));
  const std::string request = "request WWW_OpenURL \"" + UrlOf(second) + "\",,0xFFFFFFFF,0,,,,,";
  const auto requests = [&] {
    const std::vector<std::string> said = browser.Conversation();
    return std::count(said.begin(), said.end(), request);
  };
  // The double click has already asked for this page, so only the growth is checked: with 1
  // request before, the wait ends at exactly 10.
  const auto before = requests();
  for (int command = cmd::kLaunchHelper0 + 1; command <= cmd::kLaunchHelper9; ++command) {
    OnUi([command] {
      CMainFrame* frame = TheMainFrame();
      wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
      event.SetEventObject(frame);
      frame->ProcessWindowEvent(event);
      return 0;
    });
  }
  EXPECT_TRUE(WaitFor([&] { return requests() == before + 9; }))
      << "not every helper command reached the browser";
}

TEST_F(HelperLaunch, EditionZerosHelperSubmenuNamesTheBrowserEachTimeItOpens) {
  if (Edition() != 0) GTEST_SKIP() << "edition 0's Object menu only";
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  ClickAt(LabelOf(first));
  ASSERT_TRUE(UiWaitFor([&] { return window.view->CurrentObject() == first; }));
  // The Object menu's first entry is the helper submenu.
  const auto firstHelperText = [frame] {
    // Every missing link of the chain, from the menu to its first item, ends in "none" instead of
    // a null access, so the caller can go on polling while the submenu is being filled.
    return OnUi([frame] {
      wxMenuBar* bar = frame->CurrentMenuBar();
      const int index = bar->FindMenu("Object");
      wxMenuItem* helpers = index == wxNOT_FOUND ? nullptr : bar->GetMenu(index)->FindItemByPosition(0);
      wxMenu* submenu = helpers ? helpers->GetSubMenu() : nullptr;
      wxMenuItem* item = submenu && submenu->GetMenuItemCount() ? submenu->FindItemByPosition(0) : nullptr;
      return item ? std::to_string(CommandOf(item->GetId())) + " " + item->GetItemLabel().utf8_string()
                  : std::string("none");
    });
  };
  // The shown name is the program's file name without folder, extension or arguments:
  // "/usr/bin/other-browser.sh --private" becomes "other-browser".
  struct Case {
    const char* browser;
    const char* shown;
  } cases[] = {
      {"/opt/fake/fakebrowser -x", "32865 &Open in fakebrowser"},
      {"/usr/bin/other-browser.sh --private", "32865 &Open in other-browser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.browser);
    // Changed while the menu is closed; the second case passes only if the text is made anew, not
    // kept from the first opening.
    SetBrowserOptions(c.browser, 1);
    MovePointerTo(CentreOf(frame));
    PressKey('o', wxMOD_ALT);
    ASSERT_TRUE(UiWaitFor([&] { return frame->IsMenuOpen(); })) << "the Object menu did not open";
    PressKey(WXK_RIGHT);  // into the helper submenu
    EXPECT_TRUE(WaitFor([&] { return firstHelperText() == c.shown; }, 10s)) << firstHelperText();
    // The submenu and the Object menu are both open, hence two Escapes. The wait below lets the
    // next case start with no menu open.
    PressKey(WXK_ESCAPE);
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(UiWaitFor([&] { return !frame->IsMenuOpen(); }));
  }
}

TEST(ProgramOptions, TheViewMenusEntryOpensTheBrowserConfigurationSheet) {
  // "Program &Options..." in editions 0 and 2, "&Browser Configuration..."
  // in edition 1; the sheet's caption is the same in every edition.
  const char* label = Edition() == 1 ? "&Browser Configuration..." : "Program &Options...";
  EXPECT_EQ(OnUi([] {
              wxMenuItem* item = TheMainFrame()->CurrentMenuBar()->FindItem(WxIdOf(cmd::kProgramOptions));
              return item ? item->GetItemLabel().utf8_string() : std::string();
            }),
            label);
  // Posted instead of run through OnUi: the sheet is modal, so the handler doesn't return until
  // the sheet ends, and a test thread waiting for it could never end it.
  Post([] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kProgramOptions));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  });
  CProgramOptionsSheet* sheet = nullptr;
  ASSERT_TRUE(UiWaitFor([&] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* found = dynamic_cast<CProgramOptionsSheet*>(window);
      // A sheet can be in the window list before its modal loop runs; EndModal below needs it to
      // be modal.
      if (found && found->IsModal() && found->IsShownOnScreen()) sheet = found;
    }
    return sheet != nullptr;
  })) << "no sheet";
  EXPECT_EQ(OnUi([&] { return sheet->GetTitle().utf8_string(); }), "Browser Configuration");
  EXPECT_EQ(OnUi([&] { return sheet->GetParent(); }), OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }));
  Shot(sheet, "sheet");
  OnUi([&] {
    sheet->EndModal(wxID_CANCEL);
    return 0;
  });
  // Ending the modal loop is not enough: the sheet must also leave the list of top-level windows,
  // or a later search could find it.
  EXPECT_TRUE(UiWaitFor([] {
    for (wxWindow* window : wxTopLevelWindows)
      if (dynamic_cast<CProgramOptionsSheet*>(window)) return false;
    return true;
  })) << "the sheet stayed";
}

}  // namespace
