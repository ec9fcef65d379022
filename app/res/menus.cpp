/*
 * Turns flat tables of rows into wx menu bars, popup menus and accelerator tables for each
 * edition. A popup row opens a level and an end row closes it, so nesting lies in the order of the
 * rows alone. MenuRows picks the table for an edition and resource, and FillMenu walks it, calling
 * itself for each submenu. The accelerator rows feed both the key table and the key texts in the
 * labels, which keeps the two in step. Commands become wx ids only when items and entries are
 * made.
 */
#include "res/menus.h"

#include <wx/menu.h>

#include <initializer_list>

#include "platform/menu_keys.h"
#include "res/commands.h"
#include "res/strings.h"

namespace res {
namespace {

using Rows = std::vector<MenuRow>;

// Keeps the label pointer, so pass a literal. Leave the key out of the label, because ItemLabel
// adds it for the edition.
constexpr MenuRow Item(int command, const char* label) {
  return {MenuRowKind::kItem, command, label};
}
constexpr MenuRow Check(int command, const char* label) {
  return {MenuRowKind::kCheck, command, label};
}
// Opens a level that needs a kEnd of its own further down.
constexpr MenuRow Popup(const char* label) { return {MenuRowKind::kPopup, 0, label}; }
constexpr MenuRow kSeparator{MenuRowKind::kSeparator, 0, nullptr};
constexpr MenuRow kEnd{MenuRowKind::kEnd, 0, nullptr};
// A placeholder without command or label; FillMenu supplies both.
constexpr MenuRow kRecentFiles{MenuRowKind::kRecentFiles, 0, nullptr};

// Copies the parts one after another without adding any rows, so each popup must still be closed
// by a kEnd in one of them.
Rows Join(std::initializer_list<Rows> parts) {
  Rows all;
  for (const Rows& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// ---- pieces shared by editions 0 and 2 ------------------------------------

const Rows kNewSubmenu = {
    Popup("&New"),
    Item(cmd::kNewMapFromUrl, "Map from &URL..."),
    Item(cmd::kNewMapFromFile, "Map from &File..."),
    kEnd,
};

// Closes the File popup that the part before it opened, so nothing can be added to File after this
// piece.
const Rows kFileTail = {kSeparator, kRecentFiles, kSeparator, Item(cmd::kExit, "E&xit"), kEnd};

Rows Help02(const char* about) {
  return {Popup("&Help"),
          Item(cmd::kHelpIndex, "&Index"),
          Item(cmd::kUsingHelp, "&Using Help"),
          kSeparator,
          Item(cmd::kTechnicalSupport, "&Technical Support"),
          kSeparator,
          Item(cmd::kAbout, about),
          kEnd};
}

Rows Frame02(const char* about) {
  return Join({{Popup("&File")},
               kNewSubmenu,
               {Item(cmd::kFileOpen, "&Open...")},
               kFileTail,
               {Popup("&View"), Check(cmd::kViewToolbar, "&Toolbar"),
                Check(cmd::kViewStatusBar, "&Status Bar"), kSeparator,
                Item(cmd::kProgramOptions, "Program &Options..."), kEnd},
               Help02(about)});
}

// Serves as the Object menu of the map window's bar and as the object popup of every edition but
// 1; a change here shows in both.
const Rows kObjectMenu02 = {
    Popup("&Object"),
    Popup("Launch &Helper App"),
    Item(cmd::kLaunchHelper0, "&Launch"),
    kEnd,
    Item(cmd::kExploreFromHere, "Explore &from Here..."),
    Popup("E&xpand from Here"),
    Item(cmd::kExpandHereAll, "&All"),
    Item(cmd::kExpandHere1, "&1 Level"),
    Item(cmd::kExpandHere2, "&2 Levels"),
    Item(cmd::kExpandHere3, "&3 Levels"),
    kEnd,
    kSeparator,
    Item(cmd::kGotoMainRoute, "&Goto Main Route"),
    Item(cmd::kMakeMainRoute, "&Make Main Route"),
    kSeparator,
    Item(cmd::kProperties, "&Properties"),
    kEnd,
};

Rows Map02(const char* about, bool closeAll) {
  Rows window = {Popup("&Window"), Item(cmd::kCascade, "&Cascade"), Item(cmd::kTile, "&Tile"),
                 Item(cmd::kArrangeIcons, "&Arrange Icons")};
  if (closeAll) {
    window.push_back(kSeparator);
    window.push_back(Item(cmd::kCloseAll, "Close &All"));
  }
  // Must come after the optional rows. Without it FillMenu would read on and hang Help inside
  // Window as a submenu.
  window.push_back(kEnd);
  // The two kEnd in a row close Expand and then View. With one of them missing, Vistrel and all
  // menus after it would end up under View.
  return Join({{Popup("&File")},
               kNewSubmenu,
               {Item(cmd::kFileOpen, "&Open..."), Item(cmd::kFileClose, "&Close"),
                Item(cmd::kFileSave, "&Save"), Item(cmd::kFileSaveAs, "Save &As..."), kSeparator,
                Item(cmd::kPublish, "&Publish..."), Item(cmd::kExport, "&Export...")},
               kFileTail,
               {Popup("&View"), Item(cmd::kDisplayOptions, "&Display Options..."),
                Item(cmd::kLabels, "&Labels..."), kSeparator, Check(cmd::kViewToolbar, "&Toolbar"),
                Check(cmd::kViewStatusBar, "&Status Bar"), kSeparator,
                Item(cmd::kProgramOptions, "Program &Options..."), kSeparator, Popup("&Expand"),
                Item(cmd::kExpandAll, "&All"), Item(cmd::kExpand1, "&1 Level"),
                Item(cmd::kExpand2, "&2 Levels"), Item(cmd::kExpand3, "&3 Levels"), kEnd, kEnd},
               {Popup("Vis&trel"), Item(cmd::kExplore, "&Explore..."),
                Item(cmd::kSearch, "&Search..."), Item(cmd::kVerifyLinks, "&Verify Links..."),
                Item(cmd::kStatistics, "S&tatistics..."),
                Item(cmd::kCompareUpdate, "Compare/&Update..."), kSeparator,
                Item(cmd::kLoadQuillmarks, "Load &Quillmarks..."), kEnd},
               kObjectMenu02,
               window,
               Help02(about)});
}

// ---- edition 1 --------------------------------------------------------------

const Rows kHelp1 = {
    Popup("&Help"),
    Item(cmd::kHelpIndex, "Tessary Pro &Help Topics"),
    Item(cmd::kHelpContents, "&Contents"),
    Item(cmd::kUsingHelp, "&Using Help"),
    kSeparator,
    Item(cmd::kAbout, "&About Tessary Pro..."),
    kEnd,
};

// Built during static initialisation from kFileTail and kHelp1, which works because they are
// defined higher up in this file. Keep shared pieces above the tables that join them.
const Rows kFrame1 = Join({
    {Popup("&File"), Item(cmd::kNewMapFromUrl, "&New Map..."), Item(cmd::kFileOpen, "&Open...")},
    kFileTail,
    {Popup("&View"), Item(cmd::kProgramOptions, "&Browser Configuration..."), kSeparator,
     Check(cmd::kViewToolbar, "&Toolbar"), Check(cmd::kViewStatusBar, "&Status Bar"), kEnd},
    kHelp1,
});

const Rows kObjectMenu1 = {
    Popup("&Object"),
    Item(cmd::kLaunchHelper0, "Launch &Browser"),
    Popup("E&xpand from Here"),
    Item(cmd::kExpandHere1, "&1 Level"),
    Item(cmd::kExpandHere2, "&2 Levels"),
    Item(cmd::kExpandHere3, "&3 Levels"),
    Item(cmd::kExpandHereAll, "&All"),
    kEnd,
    Item(cmd::kExploreFromHere, "Explore &from Here..."),
    kSeparator,
    Item(cmd::kGotoMainRoute, "&Go to Main Route"),
    Item(cmd::kMakeMainRoute, "&Make Main Route"),
    kSeparator,
    Item(cmd::kProperties, "&Properties"),
    kEnd,
};

const Rows kMap1 = Join({
    {Popup("&File"), Item(cmd::kNewMapFromUrl, "&New Map..."), Item(cmd::kFileOpen, "&Open..."),
     Item(cmd::kFileClose, "&Close"), Item(cmd::kFileSave, "&Save"),
     Item(cmd::kFileSaveAs, "Save &As..."), kSeparator, Item(cmd::kPublish, "&Publish...")},
    kFileTail,
    {Popup("&View"), Item(cmd::kDisplayOptions, "&Display Options..."),
     Item(cmd::kLabels, "&Labels..."), Item(cmd::kProgramOptions, "&Browser Configuration..."),
     kSeparator, Check(cmd::kViewToolbar, "&Toolbar"), Check(cmd::kViewStatusBar, "&Status Bar"),
     kSeparator, Popup("&Expand"), Item(cmd::kExpand1, "&1 Level"),
     Item(cmd::kExpand2, "&2 Levels"), Item(cmd::kExpand3, "&3 Levels"),
     Item(cmd::kExpandAll, "&All"), kEnd, kEnd},
    {Popup("Vis&trel"), Item(cmd::kExplore, "&Explore..."), Item(cmd::kSearch, "&Search..."),
     Item(cmd::kCompareUpdate, "&Compare and Update..."), Item(cmd::kStatistics, "S&tatistics..."),
     kEnd},
    kObjectMenu1,
    {Popup("&Window"), Item(cmd::kCascade, "&Cascade"), Item(cmd::kTile, "&Tile"),
     Item(cmd::kArrangeIcons, "&Arrange Icons"), kSeparator, Item(cmd::kCloseAll, "Close &All"),
     kEnd},
    kHelp1,
});

// ---- accelerators -------------------------------------------------------------

using Accels = std::vector<AcceleratorRow>;

// Every edition's keys; Ctrl+N goes where the edition's File menu shows it.
Accels CommonAccels(int newMapCommand, bool newMapShown) {
  // The last field says whether the menu label shows the key. Hidden keys work all the same:
  // Alt+Enter opens Properties, but the item doesn't mention it.
  return {
      {wxACCEL_CTRL, 'C', cmd::kEditCopy, false},
      {wxACCEL_CTRL, WXK_INSERT, cmd::kEditCopy, false},
      {wxACCEL_CTRL, 'V', cmd::kEditPaste, false},
      {wxACCEL_SHIFT, WXK_INSERT, cmd::kEditPaste, false},
      {wxACCEL_SHIFT, WXK_DELETE, cmd::kEditCut, false},
      {wxACCEL_ALT, WXK_BACK, cmd::kEditUndo, false},
      {wxACCEL_CTRL, 'Z', cmd::kEditUndo, false},
      {wxACCEL_CTRL, 'N', newMapCommand, newMapShown},
      {wxACCEL_CTRL, 'O', cmd::kFileOpen, true},
      {wxACCEL_CTRL, 'S', cmd::kFileSave, true},
      {wxACCEL_NORMAL, WXK_F1, cmd::kHelp, false},
      {wxACCEL_SHIFT, WXK_F1, cmd::kContextHelp, false},
      {wxACCEL_NORMAL, WXK_F6, cmd::kNextPane, false},
      {wxACCEL_SHIFT, WXK_F6, cmd::kPrevPane, false},
      {wxACCEL_ALT, WXK_RETURN, cmd::kProperties, false},
  };
}

Accels EditionAccels(int edition) {
  switch (edition) {
    case 1: {
      // The File menu shows Ctrl+N on New Map, so the key sends that item's
      // command (the same new map as File New).
      Accels rows = CommonAccels(cmd::kNewMapFromUrl, true);
      // Ctrl+X goes to Explore in this edition, which leaves Shift+Delete as the only key for Cut.
      rows.push_back({wxACCEL_CTRL, 'H', cmd::kHideObject, false});
      rows.push_back({wxACCEL_CTRL, 'X', cmd::kExplore, true});
      return rows;
    }
    case 2: {
      Accels rows = CommonAccels(cmd::kFileNew, false);
      rows.push_back({wxACCEL_CTRL, 'X', cmd::kEditCut, false});
      rows.push_back({wxACCEL_CTRL, 'E', cmd::kExplore, true});
      return rows;
    }
    // Takes edition 0 and any number other than 1 and 2.
    default: {
      Accels rows = CommonAccels(cmd::kFileNew, false);
      rows.push_back({wxACCEL_CTRL, 'E', cmd::kExplore, true});
      rows.push_back({wxACCEL_CTRL, 'H', cmd::kHideObject, false});
      rows.push_back({wxACCEL_CTRL, 'P', cmd::kPrint, false});
      rows.push_back({wxACCEL_CTRL, 'X', cmd::kEditCut, false});
      return rows;
    }
  }
}

// ---- building -------------------------------------------------------------------

void AppendItem(wxMenu& menu, int edition, const MenuRow& row) {
  const wxString help = wxString::FromUTF8(PromptStatusText(row.command).c_str());
  const wxItemKind kind = row.kind == MenuRowKind::kCheck ? wxITEM_CHECK : wxITEM_NORMAL;
  const wxString label = ItemLabel(edition, row.command, row.label);
  wxMenuItem* item = menu.Append(WxIdOf(row.command), label, help, kind);
  // Only items without a key of ours go this way; a tab in the label means that ItemLabel added
  // one.
  if (!label.Contains("\t")) DropToolkitKeys(item);
}

// Fills `menu` from rows[index] up to the kEnd that closes it; answers the
// index after that kEnd.
size_t FillMenu(wxMenu& menu, int edition, const Rows& rows, size_t index) {
  // Expects `index` just past the popup row that opened this menu.
  while (index < rows.size()) {
    // The step forward comes before the switch, so a nested call starts inside its popup. `row`
    // stays bound to the popup row while `index` moves on.
    const MenuRow& row = rows[index++];
    switch (row.kind) {
      case MenuRowKind::kEnd:
        return index;
      case MenuRowKind::kSeparator:
        menu.AppendSeparator();
        break;
      case MenuRowKind::kRecentFiles:
        // Adds a single item under the first recent file id, with the help text of that command.
        menu.Append(wxID_FILE1, "Recent File",
                    wxString::FromUTF8(PromptStatusText(cmd::kRecentFile1).c_str()));
        break;
      case MenuRowKind::kPopup: {
        auto* submenu = new wxMenu;
        // The result skips the rows the submenu used. In kObjectMenu1 the Expand popup is row 2,
        // the nested call starts at 3, meets kEnd at 7 and returns 8, Explore from Here.
        index = FillMenu(*submenu, edition, rows, index);
        menu.AppendSubMenu(submenu, wxString::FromUTF8(row.label));
        break;
      }
      case MenuRowKind::kItem:
      case MenuRowKind::kCheck:
        AppendItem(menu, edition, row);
        break;
    }
  }
  // Reached only when the rows run out before a kEnd.
  return index;
}

}  // namespace

// Returns a copy of the table. A resource that doesn't belong to the edition, such as 10 with
// edition 1, gives no rows, and the builders then return null.
std::vector<MenuRow> MenuRows(int edition, int resource) {
  // Tested first because this resource number is the same for all editions.
  if (resource == kObjectPopup) return edition == 1 ? kObjectMenu1 : kObjectMenu02;
  switch (edition) {
    case 1:
      if (resource == 2) return kFrame1;
      if (resource == 3) return kMap1;
      break;
    case 2:
      if (resource == 12) return Frame02("&About Tessary...");
      if (resource == 13) return Map02("&About Tessary...", true);
      break;
    default:
      if (resource == 10) return Frame02("&About Ambrelle...");
      if (resource == 11) return Map02("&About Ambrelle...", false);
      break;
  }
  return {};
}

std::vector<AcceleratorRow> AcceleratorRows(int edition) { return EditionAccels(edition); }

// Gives the text of the first shown key of a command, or an empty string. Explore yields Ctrl+X in
// edition 1 and Ctrl+E in the others.
wxString ShownAccelerator(int edition, int command) {
  for (const AcceleratorRow& row : EditionAccels(edition)) {
    if (row.command == command && row.shown)
      return wxAcceleratorEntry(row.flags, row.keyCode, WxIdOf(command)).ToString();
  }
  return wxString();
}

wxString ItemLabel(int edition, int command, const char* label) {
  wxString text = wxString::FromUTF8(label);
  const wxString key = ShownAccelerator(edition, command);
  // wx reads what follows a tab as the item's key, so "&Save" becomes "&Save\tCtrl+S".
  if (!key.empty()) text << "\t" << key;
  return text;
}

// The caller owns the bar, and the bar owns the menus appended to it. Null means there are no rows
// for this pair.
wxMenuBar* BuildMenuBar(int edition, int resource) {
  const Rows rows = MenuRows(edition, resource);
  if (rows.empty()) return nullptr;
  auto* bar = new wxMenuBar;
  size_t index = 0;
  while (index < rows.size()) {
    const MenuRow& row = rows[index++];
    if (row.kind != MenuRowKind::kPopup) continue;
    auto* menu = new wxMenu;
    // Moves past the menu's own kEnd, so the loop next sees the following top-level popup.
    index = FillMenu(*menu, edition, rows, index);
    bar->Append(menu, wxString::FromUTF8(row.label));
  }
  return bar;
}

wxMenu* BuildPopupMenu(int edition, int resource) {
  const Rows rows = MenuRows(edition, resource);
  if (rows.empty() || rows.front().kind != MenuRowKind::kPopup) return nullptr;
  auto* menu = new wxMenu;
  // Starts at row 1, because row 0 only holds the title that a menu bar would show.
  FillMenu(*menu, edition, rows, 1);
  return menu;
}

wxAcceleratorTable BuildAcceleratorTable(int edition) {
  std::vector<wxAcceleratorEntry> entries;
  // Takes hidden keys as well as shown ones, and converts each command so that a key sends the
  // same id as its menu item.
  for (const AcceleratorRow& row : EditionAccels(edition))
    entries.emplace_back(row.flags, row.keyCode, WxIdOf(row.command));
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

// Makes a deep copy that the caller owns. Ids are kept, so the copy sends the same events; checks
// and enabling are copied as they stand now and don't follow the original later.
wxMenu* CopyMenu(const wxMenu& menu) {
  auto* copy = new wxMenu;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSeparator()) {
      copy->AppendSeparator();
      continue;
    }
    wxMenuItem* made = nullptr;
    if (const wxMenu* submenu = item->GetSubMenu()) {
      // GetItemLabel keeps the "&" and any tab with its key, which the plain label text would
      // lose.
      made = copy->AppendSubMenu(CopyMenu(*submenu), item->GetItemLabel(), item->GetHelp());
    } else {
      made = copy->Append(item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind());
      if (!item->GetItemLabel().Contains("\t")) DropToolkitKeys(made);
      // wx allows Check only on checkable items, hence the test.
      if (item->IsCheckable()) made->Check(item->IsChecked());
    }
    made->Enable(item->IsEnabled());
  }
  return copy;
}

}  // namespace res
