// Explore, Explore from Here, Labels, Display Options and Properties as the
// user meets them in the running program: on real map windows of a site
// that Debian's nginx serves, by their keys, menus and toolbar buttons,
// with the enabling of each and what the map window shows afterwards; and
// the property sheet asked by a map's save prompt when its window closes.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/fenwold_app.h"
#include "core/settings.h"
#include "dialog_fixture.h"
#include "dialogs/display/display_options_dlg.h"
#include "dialogs/explore/explore_dlg.h"
#include "dialogs/explore/exploring_dlg.h"
#include "dialogs/labels/labels_dlg.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "sheets/object_prop_sheet.h"
#include "sheets/service_general.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace dlgtest;

// A menu command as a click on its menu item sends it, posted: the
// command's modal dialog runs while the test goes on. Done() tells when
// the command's handler has returned (a dialog may end a moment before).
class PostedCommand {
 public:
  explicit PostedCommand(int command) : done_(std::make_shared<std::atomic<bool>>(false)) {
    std::shared_ptr<std::atomic<bool>> done = done_;
    Post([command, done] {
      CMainFrame* frame = TheMainFrame();
      wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
      event.SetEventObject(frame);
      frame->ProcessWindowEvent(event);
      *done = true;
    });
  }
  bool WaitDone() { return WaitFor([this] { return done_->load(); }, std::chrono::seconds(120)); }

 private:
  std::shared_ptr<std::atomic<bool>> done_;
};

void PostCommand(int command) { PostedCommand posted(command); }

// The shown top-level window of class T, once it is on the screen.
template <class T>
T* AwaitShown() {
  T* found = nullptr;
  UiWaitFor([&] {
    found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* candidate = dynamic_cast<T*>(window);
      if (candidate && candidate->IsShownOnScreen() && !candidate->IsBeingDeleted()) found = candidate;
    }
    return found != nullptr;
  });
  if (found && !WaitUntilMapped(found)) return nullptr;
  return found;
}

// Whether the program is back in its main loop: no modal dialog up, and
// none whose loop is still ending (a command's handler has returned).
bool NoDialogUp() {
  return UiWaitFor([] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal()) return false;
    }
    return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop();
  });
}

uint32_t PageCount(CFenwoldDoc* doc) {
  return OnUi([doc] { return uint32_t(doc->Map()->Pages.count); });
}

// Selects `object` in `doc`'s tree by a click on its label.
void SelectInTree(CFenwoldDoc* doc, MapObject* object) {
  CMapTreeCtrl* tree = doctest::TreeOf(doc);
  MapObject* entry = OnUi([&]() -> MapObject* {
    for (int row = 0; row < tree->RowCount(); ++row) {
      const CNodeItemRecord* record = tree->GetItemData(tree->ItemAtRow(row));
      if (record && record->Object == object) return record->EntryObject;
    }
    return nullptr;
  });
  ASSERT_NE(entry, nullptr);
  // The click goes where the painted window shows the item.
  doctest::Shot("map-window");
  doctest::SelectByClick(tree, entry);
  ASSERT_TRUE(UiWaitFor([&] { return doc->FirstMapView()->CurrentObject() == object; }))
      << "current " << OnUi([&] { return doc->FirstMapView()->CurrentObject(); });
}

// The tests' site on nginx: 1 + 3 + 9 + 27 = 40 pages.
FixtureShape FortyPages() {
  FixtureShape shape;
  shape.fanOut = {3, 3, 3};
  shape.extras = false;
  return shape;
}

class MapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(web.Running()) << web.Error();
    OnUi([] {
      SetOption(kOptVerifyLinks, kOptInt, 0);
      SetOption(kOptEnableLevelLimit, kOptInt, 0);
      SetOption(kOptLevelLimit, kOptText, std::string("0"));
      SetOption(kOptPageLimit, kOptInt, 500);
      SetOption(kOptPropertiesDialog, kOptPair, std::vector<int32_t>{-1, -1});
      return 0;
    });
  }
  void TearDown() override {
    NoDialogUp();
    OnUi([] {
      if (CObjectSheet* sheet = App().PropertySheet())
        if (wxTopLevelWindow* window = sheet->Window()) window->Destroy();
      return 0;
    });
    OnUi([] {
      gui::CloseEveryMapWindow();
      return 0;
    });
  }

  NginxSite web{FortyPages()};
};

// Explore's key: Ctrl+E, in edition 1 Ctrl+X.
TEST_F(MapCommands, TheExploreKeyExploresTheActiveMapAndItsTreeShowsTheNewPages) {
  CFenwoldDoc* doc = doctest::NewMapOf(web.HomeUrl());
  ASSERT_NE(doc, nullptr);
  const uint32_t before = PageCount(doc);
  ASSERT_LT(before, 40u);
  PAGE* level1 = OnUi([&]() -> PAGE* {
    for (PAGE* page : doc->Map()->Pages)
      if (page->Level == 1) return page;
    return nullptr;
  });
  ASSERT_NE(level1, nullptr);
  CMapTreeCtrl* tree = doctest::TreeOf(doc);
  ASSERT_NE(OnUi([&] { return treetest::ItemOf(*tree, level1); }), 0u);
  EXPECT_TRUE(doctest::Enabled(cmd::kExplore));

  MovePointerTo(CentreOf(tree));
  PressKey(App().Edition() == 1 ? 'X' : 'E', wxMOD_CONTROL);
  CExploreDlg* ask = AwaitShown<CExploreDlg>();
  ASSERT_NE(ask, nullptr);
  Screenshot(ask, "explore-e" + std::to_string(App().Edition()));
  EXPECT_EQ(OnUi([ask] { return ask->GetParent(); }), OnUi([] { return (wxWindow*)TheMainFrame(); }));
  PressKey(WXK_RETURN);  // OK, with 100 more pages at most
  ASSERT_TRUE(NoDialogUp());
  EXPECT_EQ(PageCount(doc), 40u);
  EXPECT_EQ(OnUi([&] { return doc->Map()->bModified; }), 1);
  // The tree was refreshed: the page at level 1, read now, shows its pages.
  const NodeItem item = OnUi([&] { return treetest::ItemOf(*tree, level1); });
  ASSERT_NE(item, 0u);
  EXPECT_EQ(OnUi([&] { return tree->GetItemData(item)->bNotAnalysed; }), 0);
  doctest::RunCommand(cmd::kExpandAll);
  EXPECT_GE(doctest::Rows(tree).size(), 40u);
  doctest::Shot("explored");
}

TEST_F(MapCommands, ExploreFromHereOnTheObjectMenuExploresBelowTheSelectedPage) {
  CFenwoldDoc* doc = doctest::NewMapOf(web.HomeUrl());
  ASSERT_NE(doc, nullptr);
  PAGE* level1 = OnUi([&]() -> PAGE* {
    for (PAGE* page : doc->Map()->Pages)
      if (page->Level == 1) return page;
    return nullptr;
  });
  ASSERT_NE(level1, nullptr);
  SelectInTree(doc, level1);
  EXPECT_TRUE(doctest::Enabled(cmd::kExploreFromHere));
  OnUi([] {
    SetOption(kOptEnableLevelLimit, kOptInt, 1);
    SetOption(kOptLevelLimit, kOptText, std::string("1"));
    return 0;
  });
  PostedCommand command(cmd::kExploreFromHere);
  CExploreDlg* ask = AwaitShown<CExploreDlg>();
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(FocusOn(Control<wxTextCtrl>(ask, exploredlg::kPageLimit)));
  PressKey(WXK_RETURN);
  ASSERT_TRUE(command.WaitDone());
  // One level below the page: its 3 children, nothing deeper and nothing
  // under the other pages of level 1.
  const auto found = OnUi([&] {
    std::vector<int> read;
    for (PAGE* page : doc->Map()->Pages)
      if (!page->bDynamic) read.push_back(page->Level);
    return read;
  });
  EXPECT_EQ(std::count(found.begin(), found.end(), 1), 1) << "only the start page of level 1 read";
  EXPECT_EQ(std::count(found.begin(), found.end(), 2), 3);
  EXPECT_EQ(std::count(found.begin(), found.end(), 3), 0);
  CMapTreeCtrl* tree = doctest::TreeOf(doc);
  const NodeItem item = OnUi([&] { return treetest::ItemOf(*tree, level1); });
  ASSERT_NE(item, 0u);
  EXPECT_EQ(OnUi([&] { return tree->GetItemData(item)->bNotAnalysed; }), 0);
}

TEST_F(MapCommands, LabelsFromTheViewMenuAppliesToTheActiveMapWindow) {
  CFenwoldDoc* doc = doctest::NewMapOf(web.HomeUrl());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doctest::Enabled(cmd::kLabels));
  PostedCommand command(cmd::kLabels);
  CLabelsDlg* dialog = AwaitShown<CLabelsDlg>();
  ASSERT_NE(dialog, nullptr);
  Screenshot(dialog, "labels");
  MovePointerTo(CentreOf(dialog));
  PressKey('T', wxMOD_ALT);  // All Types
  auto* all = Control<wxCheckBox>(dialog, labelsdlg::kAllTypes);
  ASSERT_TRUE(UiWaitFor([&] { return all->GetValue(); }));
  PressKey('A', wxMOD_ALT);  // Apply
  EXPECT_TRUE(UiWaitFor([&] { return doc->Map()->LabelSet.bSameForAll == 1; }));
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(command.WaitDone());
  EXPECT_EQ(OnUi([&] { return doc->Map()->LabelSet.bSameForAll; }), 1);
}

TEST_F(MapCommands, DisplayOptionsFromTheToolbarChangesWhatTheTreeShows) {
  NginxSite full;  // images, forms, media and services beside the pages
  ASSERT_TRUE(full.Running()) << full.Error();
  CFenwoldDoc* doc = doctest::NewMapOf(full.HomeUrl());
  ASSERT_NE(doc, nullptr);
  CMapTreeCtrl* tree = doctest::TreeOf(doc);
  const size_t rowsBefore = doctest::Rows(tree).size();
  const wxPoint button = OnUi([] {
    wxAuiToolBar* bar = TheMainFrame()->ToolBar();
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    const wxRect rect = bar->GetToolRect(WxIdOf(cmd::kDisplayOptions));
    return bar->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
  });
  ASSERT_TRUE(UiWaitFor([] {
    return TheMainFrame()->ToolBar()->GetToolEnabled(WxIdOf(cmd::kDisplayOptions));
  }));
  ClickAt(button);
  CDisplayOptionsDlg* dialog = AwaitShown<CDisplayOptionsDlg>();
  ASSERT_NE(dialog, nullptr);
  Screenshot(dialog, "display-options");
  // Every object: the home page's images, forms, media and services too.
  auto* showAll = Control<wxCheckBox>(dialog, displaydlg::kShowAll);
  ASSERT_FALSE(OnUi([showAll] { return showAll->GetValue(); }));
  MovePointerTo(CentreOf(dialog));
  PressKey('W', wxMOD_ALT);  // Show All Objects
  ASSERT_TRUE(UiWaitFor([&] { return showAll->GetValue(); }));
  ASSERT_TRUE(UiWaitFor([&] { return dialog->FindWindow(displaydlg::kApply)->IsEnabled(); }));
  PressKey(WXK_RETURN);  // OK applies
  ASSERT_TRUE(NoDialogUp());
  EXPECT_EQ(OnUi([&] { return doc->Map()->DisplayFilter.Options[0] & 0x03; }), 0x03);
  EXPECT_GT(doctest::Rows(tree).size(), rowsBefore) << "the home page's other objects show";
  doctest::Shot("every-object");
}

TEST_F(MapCommands, AltEnterShowsTheSelectedObjectAndClosingItsMapAsksAboutTheEdit) {
  CFenwoldDoc* one = doctest::NewMapOf(web.HomeUrl());
  ASSERT_NE(one, nullptr);
  PAGE* home = OnUi([&] { return one->Map()->HomePage; });
  SelectInTree(one, home);
  EXPECT_TRUE(doctest::Enabled(cmd::kProperties));
  MovePointerTo(CentreOf(doctest::TreeOf(one)));
  PressKey(WXK_RETURN, wxMOD_ALT);
  CObjectPropSheet* sheet = AwaitShown<CObjectPropSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(OnUi([&] { return sheet->ShownObject(); }), home);
  Screenshot(sheet, "home");

  // An edit, then the map's window closes: the sheet asks first (No drops
  // the edit), and then shows no object.
  auto* name = Control<wxTextCtrl>(sheet->GeneralPage(), generalpage::kName);
  ASSERT_TRUE(FocusOn(name));
  Type("Front door");
  ASSERT_TRUE(UiWaitFor([&] { return sheet->ApplyButton()->IsEnabled(); }));
  {
    MessageBoxAnswers boxes(wxID_NO);
    doctest::Activate(one);
    PostCommand(cmd::kFileClose);
    ASSERT_TRUE(UiWaitFor([] { return doctest::MapWindowCount() == 0; }));
    const auto seen = boxes.SeenBoxes();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().caption, "Apply Properties");
  }
  EXPECT_TRUE(UiWaitFor([&] { return sheet->ShownObject() == nullptr; }));
  EXPECT_TRUE(OnUi([&] { return sheet->ReturnFrame() == nullptr; }));

  // Properties on another map: its object, nothing of the closed one.
  CFenwoldDoc* two = doctest::NewMapOf(web.HomeUrl());
  ASSERT_NE(two, nullptr);
  PAGE* otherHome = OnUi([&] { return two->Map()->HomePage; });
  SelectInTree(two, otherHome);
  PostCommand(cmd::kProperties);
  EXPECT_TRUE(UiWaitFor([&] { return sheet->ShownObject() == otherHome; }));
  EXPECT_EQ(OnUi([&] { return name->GetValue(); }),
            OnUi([&] { return wxString::FromUTF8(otherHome->Name ? otherHome->Name : ""); }));
  EXPECT_FALSE(IsEnabled(OnUi([&] { return (wxWindow*)sheet->ApplyButton(); })));
}

TEST_F(MapCommands, AppliedPropertiesRefreshTheMapWindowTheyWereMadeIn) {
  CFenwoldDoc* doc = doctest::NewMapOf(web.HomeUrl());
  ASSERT_NE(doc, nullptr);
  PAGE* home = OnUi([&] { return doc->Map()->HomePage; });
  SelectInTree(doc, home);
  PostCommand(cmd::kProperties);
  CObjectPropSheet* sheet = AwaitShown<CObjectPropSheet>();
  ASSERT_NE(sheet, nullptr);
  auto* name = Control<wxTextCtrl>(sheet->GeneralPage(), generalpage::kName);
  ASSERT_TRUE(FocusOn(name));
  Type("Front door");
  ASSERT_TRUE(UiWaitFor([&] { return sheet->ApplyButton()->IsEnabled(); }));
  PressKey(WXK_RETURN);  // OK applies and hides the sheet
  ASSERT_TRUE(UiWaitFor([&] { return !sheet->IsShown(); }));
  EXPECT_EQ(std::string(OnUi([&] { return home->Name ? home->Name : ""; })), "Front door");
  EXPECT_EQ(OnUi([&] { return doc->Map()->bModified; }), 1);
  CMapTreeCtrl* tree = doctest::TreeOf(doc);
  EXPECT_TRUE(WaitFor([&] {
    const auto rows = doctest::Rows(tree);
    return !rows.empty() && rows.front() == "Front door";
  })) << "the map window's tree shows the new name";
  doctest::Shot("renamed");
  // The save prompt then asks only about the map.
  {
    MessageBoxAnswers boxes(wxID_NO);
    PostCommand(cmd::kFileClose);
    ASSERT_TRUE(UiWaitFor([] { return doctest::MapWindowCount() == 0; }));
    const auto seen = boxes.SeenBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen.front().caption, "Apply Properties");
  }
}

TEST_F(MapCommands, WithoutAMapWindowTheyAreDisabled) {
  for (int command : {cmd::kExplore, cmd::kExploreFromHere, cmd::kLabels, cmd::kDisplayOptions,
                      cmd::kProperties})
    EXPECT_FALSE(doctest::Enabled(command)) << command;
}

}  // namespace
