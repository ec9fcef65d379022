// The Display Options dialog: what it makes of a filter and the map's two
// display bytes and back (a table, without a window), and on a real map
// window what the tree shows after Apply, the categories' flags, the
// dependants of Show Alternate Routes, Load Default and Cancel, and the
// hints it sends.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control_input.h"
#include "controls/owner_draw_item.h"
#include "controls/owner_draw_list.h"
#include "dialog_fixture.h"
#include "dialogs/display/display_options_dlg.h"
#include "document/defaults_files.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "model/site.h"
#include "types/object_types.h"

namespace {

using namespace dlgtest;
using gui::ClickCheckCell;
using treetest::OwnedMap;
using treetest::Rows;
using treetest::TreeWindow;

// A plain copy of a filter's option bytes and entries, so that a test can set the state before a
// step against the state after it. Equality takes the entries in order, so a filter with the same
// entries in another order counts as different.
struct FilterSnapshot {
  std::array<uint8_t, 4> options{};
  std::vector<std::pair<uint16_t, uint8_t>> entries;  // code, flags
  bool operator==(const FilterSnapshot& other) const {
    return options == other.options && entries == other.entries;
  }
};

// Reads the filter on the calling thread. The table tests pass a local filter and call it
// directly; the tests with a dialog wrap the call in OnUi, because there the filter belongs to a
// map that the user-interface thread works on.
FilterSnapshot SnapshotOf(const CTypeFlagSet& filter) {
  FilterSnapshot snapshot;
  snapshot.options = filter.Options;
  for (const TypeFlagEntry& entry : filter.Entries) snapshot.entries.emplace_back(entry.code, entry.flags);
  return snapshot;
}

// GoogleTest finds this by its name and prints both snapshots through it when an EXPECT_EQ fails.
// The casts to int matter: a uint8_t would go to the stream as a character instead of a number.
void PrintTo(const FilterSnapshot& snapshot, std::ostream* out) {
  *out << std::hex << "options " << int(snapshot.options[0]) << " " << int(snapshot.options[1])
       << " " << int(snapshot.options[2]) << ";";
  for (const auto& [code, flags] : snapshot.entries) *out << " " << code << ":" << int(flags);
}

// Runs LoadSettings and then StoreSettings with no change between them, for 5 x 2 x 2 x 2 = 40
// combinations. A user who opens the dialog and presses OK must not alter a map, so bits the
// dialog does not show have to survive the trip too.
TEST(DisplaySettings, LoadingThenStoringGivesTheFilterAndTheBytesBack) {
  // Entries as the defaults give them, with some categories on; within
  // page on and off.
  CDisplayFilter base;
  ASSERT_EQ(base.InitDefaults(), 0);
  base.SetFlag(0x0400, 0, true, false);  // images shown, links to them not
  base.SetFlag(0x0201, 1, true, false);  // links to mail shown, mail objects not
  // The values mix the two choices kept in this byte. Show All needs both 0x01 and 0x02 (0x53,
  // 0x33). Alternate routes are off when 0x10 is set without 0x20 (0x52, 0x53) and on otherwise
  // (0x72, 0x33, 0x01).
  for (uint8_t option0 : {0x52, 0x53, 0x72, 0x01, 0x33}) {
    for (uint8_t option1 : {0x07, 0x0F}) {
      for (uint8_t icons : {0, 1}) {
        for (uint8_t expansion : {0, 1}) {
          SCOPED_TRACE(testing::Message() << std::hex << "option 0 = " << int(option0)
                                          << ", option 1 = " << int(option1) << std::dec
                                          << ", bytes " << int(icons) << " " << int(expansion));
          CDisplayFilter filter;
          filter.Copy(base);
          filter.Options[0] = option0;
          filter.Options[1] = option1;
          // Taken after the two option bytes are set and before StoreSettings writes, so it holds
          // exactly what the round trip has to give back. 0x72, for example, must stay 0x72,
          // although switching routes on from 0x52 gives 0x42.
          const FilterSnapshot before = SnapshotOf(filter);
          DisplayBytes bytes{icons, expansion};
          const DisplayOptionsState state = CDisplayOptionsDlg::LoadSettings(filter, bytes);
          CDisplayOptionsDlg::StoreSettings(state, filter, bytes);
          FilterSnapshot expected = before;
          // 0x01 without 0x02 shows as "not all objects", and is stored so.
          if (option0 == 0x01) expected.options[0] = 0x00;
          EXPECT_EQ(SnapshotOf(filter), expected);
          EXPECT_EQ(bytes.linksAsIcons, icons);
          EXPECT_EQ(bytes.allowExpansion, expansion);
          // The radio index runs opposite to the byte: linksAsIcons 1 is choice 0, and 0 is choice
          // 1.
          EXPECT_EQ(state.displayAs, icons == 1 ? 0 : 1);
          EXPECT_EQ(state.allowExpansion, expansion == 1);
          // The two values of option 1 differ only in bit 0x08, so that bit alone decides this
          // check box.
          EXPECT_EQ(state.withinPage, option1 == 0x0F);
          EXPECT_EQ(state.showAll, option0 == 0x53 || option0 == 0x33);
          EXPECT_EQ(state.showAlternateRoutes, option0 != 0x52 && option0 != 0x53);
          // The indexes of checked are the rows of the dialog's category list. Images has only its
          // objects flag on, and Internet Services only a links flag, so the pair shows that the
          // objects flag decides the check mark.
          EXPECT_TRUE(state.checked[3]) << "Images";
          EXPECT_FALSE(state.checked[4]) << "Internet Services: by its first type's objects";
          EXPECT_TRUE(state.checked[8]) << "Vistrels";
        }
      }
    }
  }
}

// The cases are steps on one filter, not independent rows: each starts from the byte the previous
// one stored. Option 0 goes 0x52, 0x42, 0x73, 0x62, 0x52, so moving or inserting a case changes
// the values expected after it.
TEST(DisplaySettings, AChangedChoiceIsWrittenAsItsRowsAndRulesSay) {
  CDisplayFilter filter;
  ASSERT_EQ(filter.InitDefaults(), 0);
  DisplayBytes bytes{0, 1};
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; one that
    // captured would not convert.
    void (*change)(DisplayOptionsState&);
    uint8_t option0;
  } cases[] = {
      {"routes off", [](DisplayOptionsState& s) { s.showAlternateRoutes = false; }, 0x52},
      {"routes on", [](DisplayOptionsState& s) { s.showAlternateRoutes = true; }, 0x42},
      {"all objects with routes", [](DisplayOptionsState& s) { s.showAll = true; }, 0x73},
      {"not all objects", [](DisplayOptionsState& s) { s.showAll = false; }, 0x62},
      {"routes off again", [](DisplayOptionsState& s) { s.showAlternateRoutes = false; }, 0x52},
  };
  // With Show All switched on, 0x42 becomes 0x73: 0x01 is added, and 0x10 and 0x20 with it.
  // Switching it off takes away 0x01 and 0x10 and leaves 0x62, which still reads as routes on
  // because 0x10 is not set without 0x20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayOptionsState state = CDisplayOptionsDlg::LoadSettings(filter, bytes);
    c.change(state);
    CDisplayOptionsDlg::StoreSettings(state, filter, bytes);
    EXPECT_EQ(int(filter.Options[0]), int(c.option0));
  }
  // Audio checked: both flags of its type, no other entry.
  const FilterSnapshot before = SnapshotOf(filter);
  // Loaded afresh, so that the state matches what the last case stored and the two edits below are
  // the only differences StoreSettings sees.
  DisplayOptionsState state = CDisplayOptionsDlg::LoadSettings(filter, bytes);
  state.checked[1] = true;
  state.displayAs = 0;
  CDisplayOptionsDlg::StoreSettings(state, filter, bytes);
  const FilterSnapshot after = SnapshotOf(filter);
  // Entries are matched by position, which relies on StoreSettings changing flags in place without
  // adding, dropping or moving entries. 0x03 is both flags together: bit 0 for the objects and bit
  // 1 for the links to them.
  for (size_t i = 0; i < after.entries.size(); ++i) {
    const uint8_t expected = after.entries[i].first == 0x0606 ? 0x03 : before.entries[i].second;
    EXPECT_EQ(after.entries[i].second, expected) << std::hex << after.entries[i].first;
  }
  EXPECT_EQ(bytes.linksAsIcons, 1);
}

// A map of a small site with an image, a mail address and links, shown in
// a map window whose display shows images, links to them and links as
// children.
struct DisplayFixture {
  // Runs on the test's thread and hands each step on the map or the window to the user-interface
  // thread. The routes have to be served before the map is explored, the map has to exist before
  // the tree shows it, and the host comes last because it takes the tree.
  DisplayFixture() {
    Serve("/index.html",
          "<html><head><title>Home</title></head><body>"
          "<a href=\"a.html\">Link A</a> <a href=\"b.html\">Link B</a>"
          "<img src=\"logo.gif\" alt=\"The logo\"> <a href=\"mailto:x@example.com\">Mail</a>"
          "</body></html>");
    // b.html and logo.gif are each used by two pages, and b.html points back to the start page.
    // These repeated uses give the map the alternate links, to pages and to an image, that the
    // link rows in the tests depend on.
    Serve("/a.html",
          "<html><body><a href=\"b.html\">B again</a> <img src=\"logo.gif\" alt=\"Logo again\">"
          "</body></html>");
    Serve("/b.html", "<html><body><a href=\"index.html\">Home again</a></body></html>");
    TestRoute gif;
    gif.body = "GIF89a";
    gif.contentType = "image/gif";
    server.Route("/logo.gif", gif);
    map = OnUi([&] {
      OwnedMap made = treetest::NewMapOf(server.Url("/index.html"));
      treetest::ExploreTo(*made.site, 0);
      SITE& site = *made.site;
      site.DisplayFilter.SetFlag(0x0400, 0, true, false);
      site.DisplayFilter.SetFlag(0x0400, 1, true, false);
      treetest::ShowLinks(site);
      // Clears the mark left by the setup. A test that later finds bModified at 1 can then put it
      // down to the dialog.
      site.bModified = 0;
      return made;
    });
    window = std::make_unique<TreeWindow>("display");
    OnUi([&] {
      treetest::ShowMap(*window->tree, *map.site);
      window->tree->ExpandToLevel(3);
      map.site->bModified = 0;  // opening items marks the map
      return 0;
    });
    host = std::make_unique<StandInHost>(window->tree);
  }
  void Serve(const std::string& path, const std::string& body) {
    TestRoute route;
    route.body = body;
    server.Route(path, route);
  }
  // The dialog works on the fixture's own map and host, so the fixture has to outlive it. The
  // tests declare the fixture before the ModalRun, which makes it the later of the two to be
  // destroyed.
  CDisplayOptionsDlg* Make() { return new CDisplayOptionsDlg(*map.site, host.get(), TheMainFrame()); }
  std::vector<treetest::Row> Shown() {
    return OnUi([&] { return Rows(*window->tree); });
  }
  // Reads the tree again on each call, so calls before and after Apply can be compared. The
  // predicate is a function pointer, which the row functions below fit.
  size_t RowsOf(bool (*what)(const treetest::Row&)) {
    size_t count = 0;
    for (const treetest::Row& row : Shown()) count += what(row) ? 1 : 0;
    return count;
  }

  // The order of these members sets the order of destruction, which is the reverse: first the host
  // that was given the tree, then the window, then the map it shows, and the server last.
  HttpTestServer server;
  OwnedMap map;
  std::unique_ptr<TreeWindow> window;
  std::unique_ptr<StandInHost> host;
};

bool IsImageRow(const treetest::Row& row) { return As<IMAGE>(row.object) != nullptr; }
// Link rows are left out so that this count stays the same when links to pages come or go.
// IsImageRow does count link rows, so zero there means that both the images and the links to them
// are gone.
bool IsPageRow(const treetest::Row& row) { return As<PAGE>(row.object) != nullptr && !row.linkItem; }
bool IsLinkRow(const treetest::Row& row) { return row.linkItem != 0; }
bool IsImageLinkRow(const treetest::Row& row) { return row.linkItem && IsImageRow(row); }


// Only kChecked gives true; every other state counts as not checked.
bool IsChecked(CODCheckBoxListBox* list, int index) {
  return OnUi([&] { return list->GetCheckItem(index)->GetState() == CODCheckItem::kChecked; });
}

// Follows one change from the check box through Apply to the tree, the hints and the filter. The
// counts taken first make sure there is something to remove, and the page count shows that nothing
// else went with it.
TEST(DisplayOptionsDialog, UncheckingImagesAndApplyingTakesImagesAndLinksToThemFromTheTree) {
  DisplayFixture fixture;
  ASSERT_GT(fixture.RowsOf(IsImageRow), 0u);
  ASSERT_GT(fixture.RowsOf(IsImageLinkRow), 0u);
  const size_t pages = fixture.RowsOf(IsPageRow);
  ModalRun<CDisplayOptionsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  Screenshot(dialog.Get(), "display");
  EXPECT_EQ(OnUi([&] { return dialog->GetTitle(); }), "Display Options");
  auto* list = Control<CODCheckBoxListBox>(dialog.Get(), displaydlg::kCategories);
  ASSERT_EQ(OnUi([&] { return list->GetCount(); }), 9);
  // The order matters beyond the texts: the tests address categories by row, 3 for Images and 4
  // for Internet Services.
  const char* const texts[] = {"Applications", "Audio", "Gateways", "Images", "Internet Services",
                               "Text", "Unrecognized", "Video", "Vistrels"};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(OnUi([&] { return list->GetCheckItem(i)->GetText(); }), texts[i]);
  EXPECT_TRUE(IsChecked(list, 3));
  EXPECT_FALSE(IsEnabled(dialog->FindWindow(displaydlg::kApply)));
  ClickCheckCell(list, 3);
  ASSERT_TRUE(UiWaitFor([&] { return !list->GetCheckItem(3)->GetState(); }));
  EXPECT_TRUE(UiWaitFor([&] { return dialog->FindWindow(displaydlg::kApply)->IsEnabled(); }));
  ClickOn(dialog->FindWindow(displaydlg::kApply));
  // Apply going grey again is the sign that the click has been handled. The click arrives through
  // the X server, so reading the tree without this wait could still find the old rows.
  EXPECT_TRUE(UiWaitFor([&] { return !dialog->FindWindow(displaydlg::kApply)->IsEnabled(); }));
  Screenshot(fixture.window->frame, "tree");
  EXPECT_EQ(fixture.RowsOf(IsImageRow), 0u) << treetest::Describe(fixture.Shown());
  EXPECT_EQ(fixture.RowsOf(IsPageRow), pages);
  EXPECT_EQ(fixture.host->Hints(),
            (std::vector<StandInHost::Sent>{{"views", 14}, {"linked", 4}, {"refresh", 0}}));
  // Both start at 1, so the zeros expected below can only have been written by GetFlag.
  uint8_t objects = 1, links = 1;
  OnUi([&] {
    fixture.map.site->DisplayFilter.GetFlag(0x0400, 0, &objects);
    return fixture.map.site->DisplayFilter.GetFlag(0x0400, 1, &links);
  });
  EXPECT_EQ(objects, 0);
  EXPECT_EQ(links, 0);
  EXPECT_EQ(OnUi([&] { return fixture.map.site->bModified; }), 1);
  // OK with no change since Apply must not apply a second time; the hint count at the end stays at
  // three.
  ClickOn(dialog->FindWindow(wxID_OK));  // nothing more to apply
  ASSERT_TRUE(dialog.WaitEnded());
  EXPECT_EQ(fixture.host->Hints().size(), 3u);
}

TEST(DisplayOptionsDialog, InternetServicesSetsEveryTypeOfItsGroup) {
  DisplayFixture fixture;
  ModalRun<CDisplayOptionsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  auto* list = Control<CODCheckBoxListBox>(dialog.Get(), displaydlg::kCategories);
  EXPECT_FALSE(IsChecked(list, 4));
  ClickCheckCell(list, 4);
  ASSERT_TRUE(UiWaitFor([&] { return list->GetCheckItem(4)->GetState() == CODCheckItem::kChecked; }));
  PressKey(WXK_RETURN);  // OK applies
  ASSERT_TRUE(dialog.WaitEnded());
  const FilterSnapshot after = OnUi([&] { return SnapshotOf(fixture.map.site->DisplayFilter); });
  size_t group = 0;
  for (const auto& [code, flags] : after.entries) {
    // The high byte of a type code is its group: 0x0201 >> 8 gives 0x02, while 0x0400 gives 0x04
    // and is skipped.
    if ((code >> 8) != 0x02) continue;
    ++group;
    EXPECT_EQ(flags, 0x03) << std::hex << code;
  }
  // Without this count the loop would also pass if no entry matched the group at all.
  EXPECT_EQ(group, 8u);
  const std::vector<treetest::Row> shown = fixture.Shown();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const treetest::Row& row) {
    return As<INTERNET>(row.object) != nullptr;
  })) << treetest::Describe(shown);
}

TEST(DisplayOptionsDialog, WithoutAlternateRoutesNoLinkIsAChildAndItsChoicesAreDisabled) {
  DisplayFixture fixture;
  ASSERT_GT(fixture.RowsOf(IsLinkRow), 0u);
  ModalRun<CDisplayOptionsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  auto* routes = Control<wxCheckBox>(dialog.Get(), displaydlg::kShowRoutes);
  ASSERT_TRUE(OnUi([&] { return routes->GetValue(); }));
  const int dependants[] = {displaydlg::kWithinPage, displaydlg::kAllowExpansion,
                            displaydlg::kDisplayAs, displaydlg::kLinkIcons, displaydlg::kObjectIcons};
  // Checked while routes are still on, so that the disabled state found after the click is known
  // to come from it.
  for (int id : dependants) EXPECT_TRUE(IsEnabled(dialog->FindWindow(id))) << id;
  ClickOn(routes);
  ASSERT_TRUE(UiWaitFor([&] { return !routes->GetValue(); }));
  for (int id : dependants) EXPECT_FALSE(IsEnabled(dialog->FindWindow(id))) << id;
  Screenshot(dialog.Get(), "no-routes");
  ClickOn(dialog->FindWindow(displaydlg::kApply));
  EXPECT_TRUE(UiWaitFor([&] { return !dialog->FindWindow(displaydlg::kApply)->IsEnabled(); }));
  EXPECT_EQ(fixture.RowsOf(IsLinkRow), 0u) << treetest::Describe(fixture.Shown());
  // And back on: the dependants with it.
  ClickOn(routes);
  for (int id : dependants) EXPECT_TRUE(UiWaitFor([&] { return dialog->FindWindow(id)->IsEnabled(); })) << id;
  ClickOn(dialog->FindWindow(wxID_CANCEL));
  ASSERT_TRUE(dialog.WaitEnded());
  // The second click on the routes box was never applied, and Cancel does not take back the
  // earlier Apply. The tree therefore stays without link rows.
  EXPECT_EQ(fixture.RowsOf(IsLinkRow), 0u);
}

TEST(DisplayOptionsDialog, ShowAllDisablesTheCategoriesAndTheirButtons) {
  DisplayFixture fixture;
  ModalRun<CDisplayOptionsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  auto* all = Control<wxCheckBox>(dialog.Get(), displaydlg::kShowAll);
  auto* list = Control<CODCheckBoxListBox>(dialog.Get(), displaydlg::kCategories);
  // Clear All goes first so that Select All has nine boxes to change; the other way round, rows
  // already checked would prove nothing.
  ClickOn(dialog->FindWindow(displaydlg::kClearAll));
  EXPECT_TRUE(UiWaitFor([&] {
    for (int i = 0; i < 9; ++i)
      if (list->GetCheckItem(i)->GetState()) return false;
    return true;
  }));
  ClickOn(dialog->FindWindow(displaydlg::kSelectAll));
  EXPECT_TRUE(UiWaitFor([&] {
    for (int i = 0; i < 9; ++i)
      if (!list->GetCheckItem(i)->GetState()) return false;
    return true;
  }));
  ClickOn(all);
  ASSERT_TRUE(UiWaitFor([&] { return all->GetValue(); }));
  for (int id : {int(displaydlg::kCategories), int(displaydlg::kSelectAll), int(displaydlg::kClearAll)})
    EXPECT_FALSE(IsEnabled(dialog->FindWindow(id))) << id;
  Screenshot(dialog.Get(), "show-all");
  ClickOn(all);
  for (int id : {int(displaydlg::kCategories), int(displaydlg::kSelectAll), int(displaydlg::kClearAll)})
    EXPECT_TRUE(UiWaitFor([&] { return dialog->FindWindow(id)->IsEnabled(); })) << id;
}

// Load Default treats the two parts of the settings differently. After Cancel the map has the
// loaded display bytes, while its filter is as before and no hint was sent.
TEST(DisplayOptionsDialog, CancelAfterLoadDefaultKeepsTheDisplayBytesItSet) {
  const std::string file = DefaultsFilePath(DefaultsKind::kDisplay, DefaultsAccess::kWrite);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  DisplayFixture fixture;
  // The map gets bytes 0 and 1 and the defaults file the opposite, 1 and 0, so each control and
  // each byte has to change visibly when the file is loaded.
  OnUi([&] {
    CDisplayFilter defaults;
    defaults.InitDefaults();
    defaults.Options[0] = 0x53;  // every object
    fixture.map.site->bLinksAsIcons = 0;
    fixture.map.site->bAllowExpansion = 1;
    return SaveDefaultDisplay(defaults, DisplayBytes{1, 0}, TheMainFrame());
  });
  const FilterSnapshot before = OnUi([&] { return SnapshotOf(fixture.map.site->DisplayFilter); });
  ModalRun<CDisplayOptionsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  EXPECT_TRUE(OnUi([&] { return Control<wxRadioButton>(dialog.Get(), displaydlg::kObjectIcons)->GetValue(); }));
  ClickOn(dialog->FindWindow(displaydlg::kLoadDefault));
  EXPECT_TRUE(UiWaitFor([&] {
    return Control<wxRadioButton>(dialog.Get(), displaydlg::kLinkIcons)->GetValue() &&
           !Control<wxCheckBox>(dialog.Get(), displaydlg::kAllowExpansion)->GetValue() &&
           Control<wxCheckBox>(dialog.Get(), displaydlg::kShowAll)->GetValue();
  }));
  EXPECT_TRUE(IsEnabled(dialog->FindWindow(displaydlg::kApply)));
  Screenshot(dialog.Get(), "loaded");
  ClickOn(dialog->FindWindow(wxID_CANCEL));
  ASSERT_TRUE(dialog.WaitEnded());
  EXPECT_EQ(OnUi([&] { return fixture.map.site->bLinksAsIcons; }), 1);
  EXPECT_EQ(OnUi([&] { return fixture.map.site->bAllowExpansion; }), 0);
  EXPECT_EQ(OnUi([&] { return SnapshotOf(fixture.map.site->DisplayFilter); }), before);
  EXPECT_TRUE(fixture.host->Hints().empty());
  std::filesystem::remove(file, ignored);
}

}  // namespace

namespace {

TEST(DisplayOptionsDialog, TabMnemonicsAndEnterWorkAsTheTemplateSays) {
  DisplayFixture fixture;
  ModalRun<CDisplayOptionsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  ASSERT_EQ(FocusedIdIn(dialog.Get()), displaydlg::kShowAll);
  // Twelve stops that end where they began. Apply is missing because it is disabled while nothing
  // has changed, and the two radio buttons take one stop between them, at kObjectIcons.
  const int order[] = {displaydlg::kCategories, displaydlg::kSelectAll,  displaydlg::kClearAll,
                       displaydlg::kShowRoutes, displaydlg::kWithinPage, displaydlg::kAllowExpansion,
                       displaydlg::kObjectIcons, wxID_OK,                wxID_CANCEL,
                       displaydlg::kLoadDefault, displaydlg::kSaveAsDefault, displaydlg::kShowAll};
  for (int id : order) {
    EXPECT_EQ(FocusAfterKey(dialog.Get(), WXK_TAB), id);
  }
  auto* list = Control<CODCheckBoxListBox>(dialog.Get(), displaydlg::kCategories);
  // Waits until every row agrees with the argument. With false, one row still at kChecked keeps it
  // waiting, so it cannot pass on a half-finished Clear All.
  auto allAre = [&](bool checked) {
    return UiWaitFor([&] {
      for (int i = 0; i < int(kDisplayCategoryCount); ++i)
        if ((list->GetCheckItem(i)->GetState() == CODCheckItem::kChecked) != checked) return false;
      return true;
    });
  };
  // Show Only's list first; a button's letter clicks it and leaves the
  // focus where it is (OK and Cancel take no letter of their own).
  EXPECT_EQ(FocusAfterKey(dialog.Get(), 'O', wxMOD_ALT), displaydlg::kCategories);
  PressKey('C', wxMOD_ALT);
  EXPECT_TRUE(allAre(false));
  PressKey('E', wxMOD_ALT);
  EXPECT_TRUE(allAre(true));
  EXPECT_EQ(FocusedIdIn(dialog.Get()), displaydlg::kCategories);
  struct Mnemonic {
    char key;
    int focused;
  } mnemonics[] = {
      {'P', displaydlg::kWithinPage},  {'X', displaydlg::kAllowExpansion},
      {'I', displaydlg::kLinkIcons},   {'B', displaydlg::kObjectIcons},
      {'D', displaydlg::kLinkIcons},   {'R', displaydlg::kShowRoutes},
      {'W', displaydlg::kShowAll},
  };
  // The order counts: the letters for the routes' dependants come before R and W, since a check
  // box's letter also toggles it, and a cleared routes box disables its dependants. B before D
  // makes sure that D really moves the focus back to kLinkIcons.
  for (const Mnemonic& m : mnemonics) {
    SCOPED_TRACE(std::string("Alt+") + m.key);
    EXPECT_EQ(FocusAfterKey(dialog.Get(), m.key, wxMOD_ALT), m.focused);
  }
  Screenshot(dialog.Get(), "after-keys");
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialog.WaitEnded());
  EXPECT_EQ(dialog.Result(), wxID_OK);
}

}  // namespace
