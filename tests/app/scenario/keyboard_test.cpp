// The program used by keyboard alone, as a user without a mouse uses it:
// a new map through the menu bar's mnemonics, exploring through its
// accelerator and the Explore dialog's mnemonics and Tab, the tree's keys
// and the property sheet by Alt+Enter, a dialog left with Escape, the map saved with Ctrl+S, and File Exit through the mnemonics.
// Every input is a real key press (XTest): no command is sent and nothing is
// clicked. Each step checks what the user would see, with a screenshot in
// the scenario folder ("4N-keys-*.png").
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "core/property_sheet.h"
#include "dialogs/explore/explore_dlg.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "gui_app.h"
#include "model/site.h"
#include "res/commands.h"
#include "scenario.h"
#include "scenario_support.h"
#include "scratch_folder.h"
#include "sheets/object_prop_sheet.h"
#include "tree/map_tree_ctrl.h"
#include "x_server.h"

namespace {

using namespace gui;
using namespace doctest;

// The id of the window that has the keyboard focus, or wxID_NONE.
int FocusedId() {
  return OnUi([] {
    wxWindow* focus = wxWindow::FindFocus();
    return focus ? focus->GetId() : int(wxID_NONE);
  });
}

// The control of `dialog` that has the focus is the one of `id` (or lies
// inside it: the entry of an edit).
bool FocusIsIn(wxWindow* dialog, int id) {
  return UiWaitFor([dialog, id] {
    wxWindow* control = ControlOf(dialog, id);
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
      if (w == control) return true;
    return false;
  });
}

wxWindow* ActiveMapWindow() {
  return OnUi([]() -> wxWindow* { return TheMainFrame()->GetActiveChild(); });
}

TEST(Keyboard, NewMapExploreSaveAndExitByKeysAlone) {
  ASSERT_EQ(App().Edition(), 0);
  ScratchFolder folder("keyboard");
  const std::string mapPath = folder.Path() + "/keys.vtl";
  DialogDriver dialogs;
  PathAnswers paths;
  const std::string home = Site().HomeUrl();

  ASSERT_TRUE(UiWaitFor([] { return TheMainFrame() && TheMainFrame()->IsShown(); }));
  ASSERT_TRUE(WaitFor([] { return StatusText() == "Ready"; }));
  OnUi([] {
    TheMainFrame()->Raise();
    TheMainFrame()->SetFocus();
    return 0;
  });
  StepShot(scenario::MainWindow(), 40, "keys-main-window");

  // New map: Alt+F opens File, N its New submenu, U "Map from URL...".
  dialogs.Expect("", "New Map");
  PressKey('f', wxMOD_ALT);
  PressKey('n');
  PressKey('u');
  wxDialog* newMap = dialogs.WaitForDialog("", "New Map");
  ASSERT_NE(newMap, nullptr) << "File > New > Map from URL did not open by its mnemonics";
  // Alt+P: the address label leads to its edit.
  PressKey('p', wxMOD_ALT);
  ASSERT_TRUE(FocusIsIn(newMap, newmapdlg::kUrl)) << "focus on " << FocusedId();
  PressKey('a', wxMOD_CONTROL);
  Type(home);
  ASSERT_TRUE(UiWaitFor([&] {
    auto* edit = dynamic_cast<wxTextCtrl*>(ControlOf(newMap, newmapdlg::kUrl));
    return edit && edit->GetValue() == wxString::FromUTF8(home.c_str());
  })) << "the typed address is not in the edit";
  StepShot(newMap, 41, "keys-new-map");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog());
  ASSERT_NE(scenario::WaitForNewMap(), nullptr) << "no map window of the site";
  CFenwoldDoc* doc = ActiveDoc();
  CMapTreeCtrl* tree = TreeOf(doc);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(OnUi([&] { return std::string(doc->GetTitle().utf8_str()); }),
            "127.0.0.1:" + std::to_string(Site().Server().Port()));
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
  StepShot(ActiveMapWindow(), 42, "keys-map-window");

  // Explore: Ctrl+E; Alt+P to the page limit, Alt+L checks Limit Levels,
  // Tab goes on to its edit; Enter explores until the site is mapped.
  const uint32_t pagesBefore = OnUi([&] { return doc->Map()->Pages.count; });
  ASSERT_TRUE(UiWaitFor([&] { return tree->HasFocus(); }))
      << "the new map window's tree has no keyboard focus (focus on " << FocusedId() << ")";
  dialogs.Expect("", "Explore");
  dialogs.Expect("", "");  // the Exploring dialog
  PressKey('e', wxMOD_CONTROL);
  wxDialog* explore = dialogs.WaitForDialog("", "Explore");
  ASSERT_NE(explore, nullptr) << "Ctrl+E opened no Explore dialog";
  PressKey('p', wxMOD_ALT);
  ASSERT_TRUE(FocusIsIn(explore, exploredlg::kPageLimit));
  PressKey('a', wxMOD_CONTROL);
  Type("50");
  const bool limitWasOn = OnUi([&] {
    return static_cast<wxCheckBox*>(ControlOf(explore, exploredlg::kLimitLevels))->GetValue();
  });
  PressKey('l', wxMOD_ALT);
  ASSERT_TRUE(UiWaitFor([&] {
    return static_cast<wxCheckBox*>(ControlOf(explore, exploredlg::kLimitLevels))->GetValue() !=
           limitWasOn;
  })) << "Alt+L did not toggle Limit Levels";
  if (limitWasOn) PressKey('l', wxMOD_ALT);  // back on
  ASSERT_TRUE(FocusIsIn(explore, exploredlg::kLimitLevels));
  PressKey(WXK_TAB);
  ASSERT_TRUE(FocusIsIn(explore, exploredlg::kLevelLimit)) << "Tab did not reach the level edit";
  PressKey('a', wxMOD_CONTROL);
  Type("9");
  StepShot(explore, 43, "keys-explore");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "exploring did not end";
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
  EXPECT_GT(OnUi([&] { return doc->Map()->Pages.count; }), pagesBefore) << "no page was added";
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
  StepShot(ActiveMapWindow(), 44, "keys-explored");

  // The tree by its keys: Down selects the next item, Alt+Enter shows its
  // properties, Escape puts the sheet away and the keys go to the tree
  // again.
  ASSERT_TRUE(UiWaitFor([&] { return tree->HasFocus(); }))
      << "the tree has no keyboard focus after exploring (focus on " << FocusedId() << ")";
  MapObject* homePage = OnUi([&]() -> MapObject* { return doc->Map()->HomePage; });
  ASSERT_EQ(SelectedObject(tree), homePage);
  PressKey(WXK_DOWN);
  ASSERT_TRUE(UiWaitFor([&] {
    MapObject* selected = SelectedObject(tree);
    return selected && selected != homePage;
  })) << "Down did not move the selection";
  MapObject* chosen = SelectedObject(tree);
  PressKey(WXK_RETURN, wxMOD_ALT);
  const auto sheetWindow = [] {
    return OnUi([]() -> wxWindow* {
      CObjectSheet* sheet = App().PropertySheet();
      wxWindow* window = sheet ? sheet->Window() : nullptr;
      return window && window->IsShown() ? window : nullptr;
    });
  };
  ASSERT_TRUE(WaitFor([&] { return sheetWindow() != nullptr; })) << "Alt+Enter showed no properties";
  EXPECT_TRUE(UiWaitFor([&] {
    auto* sheet = dynamic_cast<CObjectPropSheet*>(App().PropertySheet()->Window());
    return sheet && sheet->ShownObject() == chosen;
  })) << "the sheet does not show the selected object";
  StepShot(sheetWindow(), 45, "keys-properties");
  PressKey(WXK_ESCAPE);
  EXPECT_TRUE(WaitFor([&] { return sheetWindow() == nullptr; })) << "Escape left the sheet up";
  EXPECT_TRUE(UiWaitFor([&] { return tree->HasFocus(); }))
      << "the keys do not reach the tree after the sheet (focus on " << FocusedId() << ")";

  // Escape leaves a dialog: Alt+T opens the Vistrel menu, S its Search.
  dialogs.Expect("", "Search");
  PressKey('t', wxMOD_ALT);
  PressKey('s');
  wxDialog* search = dialogs.WaitForDialog("", "Search");
  ASSERT_NE(search, nullptr) << "Vistrel > Search did not open by its mnemonics";
  StepShot(search, 46, "keys-search");
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(dialogs.WaitUntilNoDialog()) << "Escape did not close the Search dialog";
  EXPECT_EQ(OnUi([&] { return doc->ResultsDocument(); }), nullptr);

  // Save: Ctrl+S asks for a name (the map has none yet) and writes it.
  paths.Queue(wxString::FromUTF8(mapPath.c_str()));
  ASSERT_TRUE(UiWaitFor([&] { return tree->HasFocus(); }))
      << "the tree lost the focus after the dialogs (focus on " << FocusedId() << ")";
  PressKey('s', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(mapPath); })) << "Ctrl+S saved nothing";
  ASSERT_TRUE(UiWaitFor([&] { return doc->GetTitle() == "keys.vtl" && !doc->IsModified(); }));
  EXPECT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }));
  {
    const auto requests = paths.Requests();
    ASSERT_EQ(requests.size(), 1u);
  }
  const uint32_t savedPages = OnUi([&] { return doc->Map()->Pages.count; });
  OnUi([&] {
    SITE reread;
    EXPECT_EQ(reread.ReadMap(mapPath.c_str(), nullptr, nullptr), 0);
    const std::unique_ptr<SERVER> server(reread.Server);  // the reader's caller owns it
    EXPECT_EQ(reread.Pages.count, savedPages);
    return 0;
  });
  StepShot(ActiveMapWindow(), 47, "keys-saved");

  // Exit: Alt+F, X. The map is saved, so nothing asks; status 0.
  const int xServer = XServer().Pid();
  PressKey('f', wxMOD_ALT);
  PressKey('x');
  const std::optional<int> status = WaitForProgramEnd();
  ASSERT_TRUE(status.has_value()) << "File > Exit did not end the program";
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_TRUE(scenario::ChildProcesses(xServer).empty());
}

}  // namespace
