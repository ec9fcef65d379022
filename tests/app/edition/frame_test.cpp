// The main frame's menu machinery: a right click on the empty client area
// opens the File menu's items; the menu map (first text wins, one scan per
// menu bar, "&" kept, the Object popup first) and the popup updaters (one
// without text sees every popup, one with text only its submenu); and
// while a menu is open only the flagged idle tasks run.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/menu.h>

#include <atomic>
#include <memory>

#include "control_input.h"
#include "core/fenwold_app.h"
#include "core/idle_tasks.h"
#include "edition_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "frame/menu_map.h"
#include "frame/recent_files.h"
#include "core/settings.h"
#include "gui_app.h"
#include "res/commands.h"

namespace {

using namespace gui;
using namespace edition_test;

// Records the items of every popup it is offered.
class RecordingUpdater final : public CMenuPopupUpdater {
 public:
  explicit RecordingUpdater(const wxString& text = wxString()) : CMenuPopupUpdater(text) {}
  void Update(wxMenu* popup) override {
    offered.push_back(popup);
    lines.push_back(Describe(popup, false));
  }
  std::vector<wxMenu*> offered;
  std::vector<std::vector<std::string>> lines;
};

TEST(Frame, ARightClickOnTheEmptyClientAreaOpensTheFileMenusItems) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  auto updater = OnUi([] { return std::make_shared<RecordingUpdater>(); });
  const std::vector<std::string> file =
      OnUi([&] { return Describe(frame->GetMenuBar()->GetMenu(0), false); });
  wxWindow* client = OnUi([&] { return static_cast<wxWindow*>(frame->MdiClient()); });
  RightClickAt(CentreOf(client));
  ASSERT_TRUE(UiWaitFor([&] { return !updater->lines.empty(); })) << "no popup opened";
  EXPECT_EQ(OnUi([&] { return updater->lines.front(); }), file);
  EXPECT_TRUE(OnUi([&] { return frame->IsMenuOpen(); }));
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(UiWaitFor([&] { return !frame->IsMenuOpen(); }));
  OnUi([&] {
    updater.reset();
    return 0;
  });
}

TEST(Frame, TheMenuMapKeepsTheFirstSubmenuOfEachTextAndScansABarOnce) {
  // The scans run at idle time; a test that starts early waits for them.
  ASSERT_TRUE(UiWaitFor([] {
    return CMenuMapTask::ScannedCount() >= 1 && CMenuMapTask::FindSubmenu("&File") != nullptr &&
           CMenuMapTask::FindSubmenu("&Object") != nullptr;
  })) << "the idle-time menu scans never ran";
  OnUi([] {
    CMainFrame* frame = TheMainFrame();
    // The frame's own bar was scanned at idle time, after the Object popup.
    EXPECT_GE(CMenuMapTask::ScannedCount(), 1u);
    EXPECT_EQ(CMenuMapTask::FindSubmenu("&File"), frame->GetMenuBar()->GetMenu(0));
    wxMenu* object = CMenuMapTask::FindSubmenu("&Object");
    ASSERT_NE(object, nullptr);
    // Its submenus are the popup's, not those of a menu bar scanned later.
    wxMenu* holder = nullptr;
    ASSERT_NE(object->FindItem(WxIdOf(cmd::kExpandHere1), &holder), nullptr);
    EXPECT_EQ(CMenuMapTask::FindSubmenu("E&xpand from Here"), holder);
    EXPECT_FALSE(CMenuMapTask::AddMenuBar(frame->GetMenuBar())) << "scanned twice";

    auto first = std::make_unique<wxMenuBar>();
    auto* alpha = new wxMenu;
    auto* beta = new wxMenu;
    beta->Append(wxID_ANY, "Item");
    alpha->AppendSubMenu(beta, "&Beta Probe");
    first->Append(alpha, "&Alpha Probe");
    auto second = std::make_unique<wxMenuBar>();
    auto* alphaAgain = new wxMenu;
    auto* gamma = new wxMenu;
    gamma->Append(wxID_ANY, "Item");
    alphaAgain->AppendSubMenu(gamma, "&Gamma Probe");
    second->Append(alphaAgain, "&Alpha Probe");

    EXPECT_TRUE(CMenuMapTask::AddMenuBar(first.get()));
    EXPECT_FALSE(CMenuMapTask::AddMenuBar(first.get()));
    EXPECT_TRUE(CMenuMapTask::AddMenuBar(second.get()));
    EXPECT_EQ(CMenuMapTask::FindSubmenu("&Alpha Probe"), alpha) << "the first menu wins";
    EXPECT_EQ(CMenuMapTask::FindSubmenu("&Beta Probe"), beta);
    EXPECT_EQ(CMenuMapTask::FindSubmenu("&Gamma Probe"), gamma);
    EXPECT_EQ(CMenuMapTask::FindSubmenu("Alpha Probe"), nullptr) << "the \"&\" is kept";

    // Updaters: one without text sees every popup; one with a text that a
    // menu maps sees only its submenu; one whose text no menu maps sees
    // every popup.
    RecordingUpdater every;
    RecordingUpdater gammaOnly("&Gamma Probe");
    RecordingUpdater unknown("&Nowhere Probe");
    for (wxMenu* popup : {alpha, gamma, beta}) CMenuPopupUpdater::OfferPopup(popup);
    EXPECT_EQ(every.offered, (std::vector<wxMenu*>{alpha, gamma, beta}));
    EXPECT_EQ(gammaOnly.offered, (std::vector<wxMenu*>{gamma}));
    EXPECT_EQ(unknown.offered, (std::vector<wxMenu*>{alpha, gamma, beta}));

    // A bar that is gone is forgotten: its texts can map anew.
    first.reset();
    EXPECT_EQ(CMenuMapTask::FindSubmenu("&Alpha Probe"), nullptr);
    auto third = std::make_unique<wxMenuBar>();
    auto* alphaThird = new wxMenu;
    alphaThird->Append(wxID_ANY, "Item");
    third->Append(alphaThird, "&Alpha Probe");
    EXPECT_TRUE(CMenuMapTask::AddMenuBar(third.get()));
    EXPECT_EQ(CMenuMapTask::FindSubmenu("&Alpha Probe"), alphaThird);
  });
}

TEST(Frame, WhileAMenuIsOpenOnlyTheFlaggedIdleTasksRun) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  auto* flagged = OnUi([] { return new CountingTask(true); });
  auto* plain = OnUi([] { return new CountingTask(false); });
  MovePointerTo(CentreOf(frame));
  PressKey('f', wxMOD_ALT);
  ASSERT_TRUE(UiWaitFor([&] { return frame->IsMenuOpen(); }));
  const int plainBefore = plain->runs;
  const int flaggedBefore = flagged->runs;
  // The pulse keeps idle time coming while the menu is open.
  EXPECT_TRUE(WaitFor([&] { return flagged->runs > flaggedBefore + 3; }));
  EXPECT_EQ(plain->runs, plainBefore);
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(UiWaitFor([&] { return !frame->IsMenuOpen(); }));
  EXPECT_TRUE(WaitFor([&] { return plain->runs > plainBefore; }));
  OnUi([&] {
    delete flagged;
    delete plain;
    return 0;
  });
}

// The recent files go into the File menu before the toolkit sizes its
// popup: the popup is as tall as its items, none cut off behind scroll
// arrows.
TEST(Frame, TheFileMenuOpensSizedForItsRecentFiles) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  OnUi([] {
    for (const char* path : {"/maps/a-rather-long-folder-name/first.vtl", "/maps/second.vtl",
                             "/maps/third.vtl", "/maps/fourth.vtl"})
      App().RecentFiles()->AddFileToHistory(path);
    return 0;
  });
  MovePointerTo(CentreOf(frame));
  PressKey('f', wxMOD_ALT);
  ASSERT_TRUE(UiWaitFor([&] { return frame->IsMenuOpen(); }));
  wxMenu* file = OnUi([&] { return frame->GetMenuBar()->GetMenu(0); });
  const auto sizes = [file] {
    return OnUi([file] {
      GtkWidget* native = file->m_menu;
      GtkWidget* popup = gtk_widget_get_toplevel(native);
      GdkWindow* window = gtk_widget_get_window(popup);
      int natural = 0;
      gtk_widget_get_preferred_height(native, nullptr, &natural);
      return std::make_pair(window && gtk_widget_get_mapped(popup) ? gdk_window_get_height(window) : 0,
                            natural);
    });
  };
  EXPECT_TRUE(WaitFor([&] {
    const auto [shown, needed] = sizes();
    return shown > 0 && shown >= needed;
  })) << "the popup is " << sizes().first << " pixels tall, its items need " << sizes().second;
  EXPECT_TRUE(OnUi([file] { return file->FindItem(wxID_FILE4) != nullptr; }));
  Screenshot(frame, "recent-files-menu");
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(UiWaitFor([&] { return !frame->IsMenuOpen(); }));
  OnUi([] {
    while (App().RecentFiles()->GetCount() > 0) App().RecentFiles()->RemoveFileFromHistory(0);
    return 0;
  });
}

}  // namespace

namespace {

TEST(Frame, TheRecentFileListStandsInTheFileMenuAndGoesToTheSettings) {
  OnUi([] {
    CRecentFileList list;
    auto file = std::make_unique<wxMenu>();
    file->Append(wxID_OPEN, "&Open...");
    file->AppendSeparator();
    file->Append(wxID_FILE1, "Recent File");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    list.FillMenu(file.get());
    EXPECT_EQ(Describe(file.get(), false),
              (std::vector<std::string>{"&Open...", "----", "Recent File", "----", "E&xit"}));

    list.AddFileToHistory("/maps/old & new.vtl");
    list.AddFileToHistory("/maps/second.vtl");
    list.FillMenu(file.get());
    EXPECT_EQ(Describe(file.get(), false),
              (std::vector<std::string>{"&Open...", "----", "&1 /maps/second.vtl",
                                        "&2 /maps/old && new.vtl", "----", "E&xit"}));
    list.SaveToSettings();
    EXPECT_EQ(ReadSettingsEntry("Recent File List", "File1"), "/maps/second.vtl");
    EXPECT_EQ(ReadSettingsEntry("Recent File List", "File2"), "/maps/old & new.vtl");
    EXPECT_EQ(ReadSettingsEntry("Recent File List", "File3"), std::nullopt);

    CRecentFileList again;
    again.LoadFromSettings();
    ASSERT_EQ(again.GetCount(), 2u);
    EXPECT_EQ(again.GetHistoryFile(0), "/maps/second.vtl");
    EXPECT_EQ(again.GetHistoryFile(1), "/maps/old & new.vtl");
    // Back as it was: the program's own list is empty.
    CRecentFileList empty;
    empty.SaveToSettings();
    EXPECT_EQ(ReadSettingsEntry("Recent File List", "File1"), std::nullopt);
  });
}

}  // namespace
