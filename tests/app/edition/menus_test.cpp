// The edition's menus and keys as its user meets them: the menu bar with no
// map open (labels, order, submenus, enabled states), the map menus and the
// Object popup, every key of the accelerator table reaching its command
// (also every key a label shows), and the prompt of each item the user
// moves to in pane 0.
#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/menu.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "edition_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "gui_app.h"
#include "x_server.h"
#include "res/commands.h"
#include "res/menus.h"
#include "res/strings.h"

namespace {

using namespace gui;
using namespace edition_test;
using Lines = std::vector<std::string>;

// ---- what each edition shows -------------------------------------------------

Lines Help02(const std::string& title) {
  // Shared by editions 0 and 2, which differ only in the title of the About line. The states are
  // those with no map open; MapMenus strips them.
  return {"&Help", "  &Index [off]", "  &Using Help [off]", "  ----", "  &Technical Support",
          "  ----", "  &About " + title + "..."};
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The expected lines follow the format of Describe with states on, so blanks, "&" and tabs all
// count in the comparison. Editions 0 and 2 share the File and View menus, and any number other
// than 1 and 2 gets edition 0's menus.
Lines FrameMenus(int edition) {
  const Lines file02 = {"&File",
                        "  &New >",
                        "    Map from &URL...",
                        "    Map from &File...",
                        "  &Open...\tCtrl+O",
                        "  ----",
                        "  Recent File [off]",
                        "  ----",
                        "  E&xit"};
  const Lines view02 = {"&View", "  &Toolbar [x]", "  &Status Bar [x]", "  ----",
                        "  Program &Options... [off]"};
  switch (edition) {
    case 1:
      return {"&File",
              "  &New Map...\tCtrl+N",
              "  &Open...\tCtrl+O",
              "  ----",
              "  Recent File [off]",
              "  ----",
              "  E&xit",
              "&View",
              "  &Browser Configuration... [off]",
              "  ----",
              "  &Toolbar [x]",
              "  &Status Bar [x]",
              "&Help",
              "  Tessary Pro &Help Topics [off]",
              "  &Contents [off]",
              "  &Using Help [off]",
              "  ----",
              "  &About Tessary Pro..."};
    case 2:
      return Join({file02, view02, Help02("Tessary")});
    default:
      return Join({file02, view02, Help02("Ambrelle")});
  }
}

// The lines are indented for depth 1 and have no title, so the same list serves for the popup and,
// once "&Object" is put before it, for the menu in the map's menu bar.
Lines ObjectMenu(int edition) {
  if (edition == 1)
    return {"  Launch &Browser", "  E&xpand from Here >", "    &1 Level", "    &2 Levels",
            "    &3 Levels", "    &All", "  Explore &from Here...", "  ----",
            "  &Go to Main Route", "  &Make Main Route", "  ----", "  &Properties"};
  return {"  Launch &Helper App >", "    &Launch", "  Explore &from Here...",
          "  E&xpand from Here >", "    &All", "    &1 Level", "    &2 Levels", "    &3 Levels",
          "  ----", "  &Goto Main Route", "  &Make Main Route", "  ----", "  &Properties"};
}

Lines WithoutStates(Lines lines) {
  for (std::string& line : lines) {
    // Takes out the first occurrence of each mark and leaves the rest of the line alone: "  &Index
    // [off]" becomes "  &Index", and a submenu's " >" would stay.
    for (const char* mark : {" [off]", " [x]"}) {
      const auto at = line.find(mark);
      if (at != std::string::npos) line.erase(at, std::string(mark).size());
    }
  }
  return lines;
}

Lines MapMenus(int edition) {
  // The help lines are written with their states for the frame's menus, but the map menus are
  // described without states, so the marks have to go.
  const Lines help = WithoutStates(
      edition == 1 ? Lines{"&Help", "  Tessary Pro &Help Topics", "  &Contents", "  &Using Help",
                           "  ----", "  &About Tessary Pro..."}
                   : Help02(edition == 2 ? "Tessary" : "Ambrelle"));
  Lines object = ObjectMenu(edition);
  // ObjectMenu returns a copy, so adding the title here doesn't change what the popup is compared
  // with.
  object.insert(object.begin(), "&Object");
  if (edition == 1) {
    return Join({{"&File", "  &New Map...\tCtrl+N", "  &Open...\tCtrl+O", "  &Close",
                  "  &Save\tCtrl+S", "  Save &As...", "  ----", "  &Publish...", "  ----",
                  "  Recent File", "  ----", "  E&xit"},
                 {"&View", "  &Display Options...", "  &Labels...", "  &Browser Configuration...",
                  "  ----", "  &Toolbar", "  &Status Bar", "  ----", "  &Expand >",
                  "    &1 Level", "    &2 Levels", "    &3 Levels", "    &All"},
                 {"Vis&trel", "  &Explore...\tCtrl+X", "  &Search...",
                  "  &Compare and Update...", "  S&tatistics..."},
                 object,
                 {"&Window", "  &Cascade", "  &Tile", "  &Arrange Icons", "  ----",
                  "  Close &All"},
                 help});
  }
  Lines window = {"&Window", "  &Cascade", "  &Tile", "  &Arrange Icons"};
  // Of the two editions that get here, only edition 2 has Close All in the Window menu.
  if (edition == 2) window.insert(window.end(), {"  ----", "  Close &All"});
  return Join({{"&File", "  &New >", "    Map from &URL...", "    Map from &File...",
                "  &Open...\tCtrl+O", "  &Close", "  &Save\tCtrl+S", "  Save &As...", "  ----",
                "  &Publish...", "  &Export...", "  ----", "  Recent File", "  ----", "  E&xit"},
               {"&View", "  &Display Options...", "  &Labels...", "  ----", "  &Toolbar",
                "  &Status Bar", "  ----", "  Program &Options...", "  ----", "  &Expand >",
                "    &All", "    &1 Level", "    &2 Levels", "    &3 Levels"},
               {"Vis&trel", "  &Explore...\tCtrl+E", "  &Search...", "  &Verify Links...",
                "  S&tatistics...", "  Compare/&Update...", "  ----", "  Load &Quillmarks..."},
               object,
               window,
               help});
}

// One accelerator: the toolkit's wxACCEL flags and key code, with the program's own command
// number, which is what CommandTrace records, not a toolkit id.
struct Key {
  int flags;
  int keyCode;
  int command;
};

// The accelerator table of each edition: the keys all share, and each
// edition's own.
std::vector<Key> Accelerators(int edition) {
  // A command may have several keys, and each is pressed separately: Ctrl+C and Ctrl+Insert both
  // expect 57634.
  std::vector<Key> keys = {
      {wxACCEL_CTRL, 'C', 57634},        {wxACCEL_CTRL, WXK_INSERT, 57634},
      {wxACCEL_CTRL, 'V', 57637},        {wxACCEL_SHIFT, WXK_INSERT, 57637},
      {wxACCEL_SHIFT, WXK_DELETE, 57635}, {wxACCEL_ALT, WXK_BACK, 57643},
      {wxACCEL_CTRL, 'Z', 57643},        {wxACCEL_CTRL, 'O', 57601},
      {wxACCEL_CTRL, 'S', 57603},        {wxACCEL_NORMAL, WXK_F1, 57669},
      {wxACCEL_SHIFT, WXK_F1, 57668},    {wxACCEL_NORMAL, WXK_F6, 57680},
      {wxACCEL_SHIFT, WXK_F6, 57681},    {wxACCEL_ALT, WXK_RETURN, 32829},
  };
  // Ctrl+N, Ctrl+X and Ctrl+E can't be in the shared list. Ctrl+X, for example, is 32817 in
  // edition 1 but 57635 in editions 0 and 2, where Ctrl+E gives 32817.
  switch (edition) {
    case 1:  // Ctrl+N is New Map, as the File menu shows
      keys.insert(keys.end(), {{wxACCEL_CTRL, 'N', 32815},
                               {wxACCEL_CTRL, 'H', 32880},
                               {wxACCEL_CTRL, 'X', 32817}});
      break;
    case 2:
      keys.insert(keys.end(), {{wxACCEL_CTRL, 'N', 57600},
                               {wxACCEL_CTRL, 'X', 57635},
                               {wxACCEL_CTRL, 'E', 32817}});
      break;
    default:
      keys.insert(keys.end(), {{wxACCEL_CTRL, 'N', 57600},
                               {wxACCEL_CTRL, 'E', 32817},
                               {wxACCEL_CTRL, 'H', 32880},
                               {wxACCEL_CTRL, 'P', 57607},
                               {wxACCEL_CTRL, 'X', 57635}});
      break;
  }
  return keys;
}

// ---- helpers -------------------------------------------------------------------

int Modifiers(int flags) {
  // Translates accelerator flags into the modifiers that PressKey takes. wxACCEL_NORMAL has no bit
  // of its own, so plain F1 gives 0, while Shift+Delete gives wxMOD_SHIFT.
  int modifiers = 0;
  if (flags & wxACCEL_CTRL) modifiers |= wxMOD_CONTROL;
  if (flags & wxACCEL_ALT) modifiers |= wxMOD_ALT;
  if (flags & wxACCEL_SHIFT) modifiers |= wxMOD_SHIFT;
  return modifiers;
}

std::string KeyName(const Key& key) {
  // The name only labels failures, so the entry's command can be 0.
  return std::string(wxAcceleratorEntry(key.flags, key.keyCode, 0).ToString().utf8_str());
}

// Presses `key` with the main frame under the pointer and answers the
// commands that reached the frame (a file dialog that a key opens is
// cancelled).
std::vector<int> CommandsOfKey(const Key& key) {
  // Stands until the function returns, so it covers a file dialog whenever the key's command opens
  // it.
  PathAnswers cancelled;
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  MovePointerTo(CentreOf(frame));
  OnUi([&] {
    // The key press goes to whatever has the focus, so the frame is brought to the front and
    // focused before the trace starts.
    frame->Raise();
    frame->SetFocus();
    return 0;
  });
  auto trace = OnUi([] { return std::make_shared<CommandTrace>(); });
  // Letters go as lower case: an upper-case letter would add Shift.
  const int code = key.keyCode >= 'A' && key.keyCode <= 'Z' ? key.keyCode - 'A' + 'a' : key.keyCode;
  // Counted before the key is pressed, so that the wait at the end can tell when a child window
  // the command made has gone again.
  const int windows = OnUi([] { return TheMainFrame()->MdiClient()->CountChildFrames(); });
  PressKey(code, Modifiers(key.flags));
  // A timeout is not a failure here: a key that reaches nothing leaves the record empty, and the
  // caller's expectation then reports it with the key's name.
  WaitFor([&] { return OnUi([&] { return !trace->seen.empty(); }); }, std::chrono::seconds(5));
  // A command whose dialog opened (New Map): the dialog is cancelled.
  OnUi([] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      // Ending the dialog lets the command that opened it return; until then its nested event loop
      // would take the next key.
      if (dialog && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    }
    return 0;
  });
  // Three things have to hold before the next key: no modal dialog is left, the main loop is the
  // active one again, and the number of child windows is back to what it was.
  UiWaitFor([windows] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal()) return false;
    }
    // The command has returned, and the window of a new map that was not
    // made has gone (at the next idle time).
    return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop() &&
           TheMainFrame()->MdiClient()->CountChildFrames() == windows;
  });
  std::vector<int> seen = OnUi([&] {
    std::vector<int> copy = trace->seen;
    trace.reset();  // unhooked on the user-interface thread
    return copy;
  });
  return seen;
}

// The shortcuts the labels of `bar` show, with their items' commands.
void CollectShownKeys(wxMenu* menu, std::map<std::string, int>& keys) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    // An item with a submenu runs no command itself, so only the items inside it are read.
    if (item->GetSubMenu()) {
      CollectShownKeys(item->GetSubMenu(), keys);
      continue;
    }
    // The key is the text after the tab: "&Open...\tCtrl+O" is stored under "Ctrl+O". If a text
    // turns up twice, the item visited last wins.
    const wxString label = item->GetItemLabel();
    if (label.Contains("\t"))
      keys[std::string(label.AfterFirst('\t').utf8_str())] = CommandOf(item->GetId());
  }
}

TEST(Menus, TheMenuBarWithNoMapOpenIsTheEditions) {
  const Lines shown = OnUi([] {
    CMainFrame* frame = TheMainFrame();
    // Brings the enabled and checked states up to date first, since the comparison includes
    // "[off]" and "[x]".
    frame->DoMenuUpdates();
    return Describe(frame->GetMenuBar());
  });
  EXPECT_EQ(shown, FrameMenus(Edition()));

  // The File menu as it opens, on the screen.
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  // The open menu is a top-level X window of its own, so it is found as one that was not there
  // before the key press. The height check passes over small new windows.
  std::set<unsigned long> before;
  for (const XWindowInfo& w : X().TopLevels()) before.insert(w.id);
  MovePointerTo(CentreOf(frame));
  PressKey('f', wxMOD_ALT);
  unsigned long popup = 0;
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& w : X().TopLevels())
      if (!before.count(w.id) && w.height > 40) popup = w.id;
    return popup != 0;
  })) << "the File menu did not open";
  // Captured by its window id, because the popup is not part of the frame's window.
  SaveScreenshot(XServer().Display(), popup, "file-menu-e" + std::to_string(Edition()));
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(UiWaitFor([&] { return !frame->IsMenuOpen(); }));
  Shot(frame, "main");
}

TEST(Menus, TheMapMenusAndTheObjectPopupAreTheEditions) {
  const int edition = Edition();
  // Indexed by edition: 0 builds menu bar 11, 1 builds 3 and 2 builds 13.
  const int mapMenus[] = {11, 3, 13};
  const Lines shown = OnUi([&] {
    // This bar is never attached to a frame. The unique_ptr deletes it inside the lambda, and so
    // on the user-interface thread, once it is described.
    std::unique_ptr<wxMenuBar> bar(res::BuildMenuBar(edition, mapMenus[edition]));
    return Describe(bar.get(), false);
  });
  EXPECT_EQ(shown, MapMenus(edition));
  const Lines popup = OnUi([&] {
    std::unique_ptr<wxMenu> menu(res::BuildPopupMenu(edition, res::kObjectPopup));
    // Described at depth 1 to match the indentation that ObjectMenu uses.
    return Describe(menu.get(), false, 1);
  });
  EXPECT_EQ(popup, ObjectMenu(edition));
}

TEST(Keys, EveryKeyOfTheEditionsTableReachesItsCommand) {
  for (const Key& key : Accelerators(Edition())) {
    SCOPED_TRACE(KeyName(key));
    const std::vector<int> seen = CommandsOfKey(key);
    // The command is looked for anywhere in the record, because one key press may bring other menu
    // events with it.
    EXPECT_NE(std::find(seen.begin(), seen.end(), key.command), seen.end())
        << "expected command " << key.command;
  }
}

TEST(Keys, EveryShortcutThatALabelShowsReachesItsItemsCommand) {
  const int edition = Edition();
  const int mapMenus[] = {11, 3, 13};
  const std::map<std::string, int> shown = OnUi([&] {
    std::map<std::string, int> keys;
    std::unique_ptr<wxMenuBar> mapBar(res::BuildMenuBar(edition, mapMenus[edition]));
    // The map's bar comes second, so its command would replace the frame's if both showed the same
    // key for different items.
    for (wxMenuBar* bar : {TheMainFrame()->GetMenuBar(), mapBar.get()})
      for (size_t i = 0; i < bar->GetMenuCount(); ++i) CollectShownKeys(bar->GetMenu(i), keys);
    return keys;
  });
  // Explore's key is on the Vistrel menu of every edition: Ctrl+X in
  // edition 1, Ctrl+E in the others.
  const std::string explore = edition == 1 ? "Ctrl+X" : "Ctrl+E";
  // Has to be fatal, as at() below throws for a missing key.
  ASSERT_TRUE(shown.count(explore));
  EXPECT_EQ(shown.at(explore), 32817);
  for (const auto& [text, command] : shown) {
    SCOPED_TRACE(text);
    wxAcceleratorEntry entry;
    ASSERT_TRUE(entry.FromString(wxString::FromUTF8(text.c_str())));
    // The label's text is parsed back into flags and a key code and then really pressed, so a
    // label that shows a key missing from the accelerator table fails here. No map is opened for
    // this: what counts is that the command arrives, not what it does.
    const std::vector<int> seen = CommandsOfKey({entry.GetFlags(), entry.GetKeyCode(), command});
    EXPECT_NE(std::find(seen.begin(), seen.end(), command), seen.end())
        << "the key does not reach command " << command;
  }
}

TEST(Prompts, EachItemTheUserMovesToShowsItsPromptInPaneZero) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  MovePointerTo(CentreOf(frame));
  // Alt with each letter opens the menu at the same index in the bar: File is 0, View is 1 and
  // Help is 2 in every edition.
  const std::vector<char> mnemonics = {'f', 'v', 'h'};
  for (size_t menuIndex = 0; menuIndex < mnemonics.size(); ++menuIndex) {
    // The items the keys can reach: the enabled ones that run a command.
    const std::set<std::string> expected = OnUi([&] {
      // Being a set, it holds items with the same prompt once, so the walk below looks for
      // distinct texts, not for a number of items.
      std::set<std::string> prompts;
      frame->DoMenuUpdates();
      for (wxMenuItem* item : frame->GetMenuBar()->GetMenu(menuIndex)->GetMenuItems()) {
        if (item->IsSeparator() || item->GetSubMenu() || !item->IsEnabled()) continue;
        prompts.insert(PromptStatusText(CommandOf(item->GetId())));
      }
      return prompts;
    });
    SCOPED_TRACE(mnemonics[menuIndex]);
    PressKey(mnemonics[menuIndex], wxMOD_ALT);
    ASSERT_TRUE(UiWaitFor([&] { return frame->IsMenuOpen(); }));
    std::set<std::string> seen;
    // The walk ends once every expected prompt was seen, or after twelve presses. A menu with no
    // enabled command has nothing expected and needs no press.
    for (int step = 0; step < 12 && seen.size() < expected.size(); ++step) {
      PressKey(WXK_DOWN);
      // A press may land on an item whose prompt is not expected, such as one that opens a
      // submenu. The wait then runs out after two seconds and the step adds nothing.
      WaitFor([&] { return expected.count(std::string(StatusText().utf8_str())) > 0; },
              std::chrono::seconds(2));
      const std::string text(StatusText().utf8_str());
      if (expected.count(text)) seen.insert(text);
    }
    EXPECT_EQ(seen, expected);
    // The menu must be closed before the next turn, or the next Alt key would go to the open menu.
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(UiWaitFor([&] { return !frame->IsMenuOpen(); }));
    // The idle prompt comes back when the menu closes.
    EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }));
  }
}

}  // namespace
