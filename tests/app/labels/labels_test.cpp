// The Labels dialog on a real map window: what it offers per group and for
// all types, that Apply writes only the groups the user changed (and what
// the tree shows then), that OK without a change and Cancel after Load
// Default leave the map's label set as it was, the defaults file round
// trip, the hints it sends, and where it opens.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/listbox.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "dialog_fixture.h"
#include "dialogs/labels/labels_dlg.h"
#include "document/defaults_files.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "model/site.h"
#include "res/strings.h"
#include "types/object_types.h"

namespace {

using namespace dlgtest;
using treetest::OwnedMap;
using treetest::Rows;
using treetest::TreeWindow;

// A small site whose pages have titles.
class TitledSite {
 public:
  // The three pages have different titles, so a title found in the tree names exactly one page.
  TitledSite() {
    Serve("/index.html",
          "<html><head><title>Home Title</title></head><body>"
          "<a href=\"a.html\">Link A</a> <a href=\"b.html\">Link B</a>"
          "<img src=\"logo.gif\" alt=\"The logo\"> <a href=\"mailto:x@example.com\">Mail</a>"
          "</body></html>");
    Serve("/a.html",
          "<html><head><title>Page A Title</title></head><body><a href=\"b.html\">B again</a>"
          "</body></html>");
    Serve("/b.html", "<html><head><title>Page B Title</title></head><body>b</body></html>");
    TestRoute gif;
    gif.body = "GIF89a";
    gif.contentType = "image/gif";
    server.Route("/logo.gif", gif);
  }
  void Serve(const std::string& path, const std::string& body) {
    TestRoute route;
    route.body = body;
    server.Route(path, route);
  }
  HttpTestServer server;
};

// A map of the site, explored whole, shown in a map window with every
// level open.
struct LabelsFixture {
  // The site is already being served here, since members are built before the constructor's body
  // runs. The map is explored first, then renamed, and only then shown, so the tree starts with
  // the new names.
  LabelsFixture() {
    map = OnUi([&] {
      OwnedMap made = treetest::NewMapOf(web.server.Url("/index.html"));
      treetest::ExploreTo(*made.site, 0);
      made.site->bModified = 0;
      return made;
    });
    window = std::make_unique<TreeWindow>("labels");
    OnUi([&] {
      // Names of their own, so that the titles show only by the Title label.
      for (PAGE* page : map.site->Pages) {
        // Page A becomes "Named Page A Title", and a page with no title becomes "Named page". The
        // null check is needed because adding a null pointer to a std::string is undefined.
        const std::string name = std::string("Named ") + (page->Title ? page->Title : "page");
        map.site->Pool.ReplaceField(&page->Name, name.c_str());
      }
      treetest::ShowMap(*window->tree, *map.site);
      window->tree->ExpandToLevel(3);
      map.site->bModified = 0;  // opening items marks the map
      return 0;
    });
    host = std::make_unique<StandInHost>(window->tree);
  }
  // Takes the window away before the members go. Left to the order of the members alone, the host
  // would be destroyed first; this way the window goes first, then the host, the map and the
  // server.
  ~LabelsFixture() { window.reset(); }

  // The dialog gets the fixture's own map and host, so a ModalRun has to be declared after the
  // fixture and end before it.
  CLabelsDlg* Make() { return new CLabelsDlg(*map.site, host.get(), TheMainFrame()); }
  // Copies the row texts on the user-interface thread and returns them by value, so the test can
  // search them on its own thread. Each call reads the tree as it is at that moment.
  std::vector<std::string> Texts() {
    return OnUi([&] {
      std::vector<std::string> texts;
      for (const treetest::Row& row : Rows(*window->tree)) texts.push_back(row.text);
      return texts;
    });
  }

  // Declared first because the constructor needs its address to make the map, and so also
  // destroyed last.
  TitledSite web;
  OwnedMap map;
  std::unique_ptr<TreeWindow> window;
  std::unique_ptr<StandInHost> host;
};

// A copy of a whole label set: the entry for each type, the switch that gives all types the same
// labels, and the pair used then. Comparing all of it lets a test claim that nothing in the set
// changed.
struct LabelSnapshot {
  std::vector<LabelEntry> entries;
  uint8_t sameForAll = 0;
  uint32_t primary = 0, secondary = 0;
  bool operator==(const LabelSnapshot& other) const {
    // The size check has to come first, since the loop indexes both vectors with the same i.
    if (entries.size() != other.entries.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
      const LabelEntry& a = entries[i];
      const LabelEntry& b = other.entries[i];
      if (a.primary != b.primary || a.secondary != b.secondary || a.code != b.code ||
          a.unused != b.unused)
        return false;
    }
    return sameForAll == other.sameForAll && primary == other.primary &&
           secondary == other.secondary;
  }
};

// Makes the hop to the user-interface thread itself, so callers on the test's thread use it
// without a wrapper.
LabelSnapshot SnapshotOf(const CLabelSet& set) {
  return OnUi([&] { return LabelSnapshot{set.Entries, set.bSameForAll, set.DefaultPrimary, set.DefaultSecondary}; });
}

// Compares whole texts, not parts of them: "Page A Title" is not found in a list that only has
// "Named Page A Title". The Title test depends on this difference.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Builds the expected items of a choice control from the label table: each field whose selector
// bit is in the mask, in the table's order. A difference in order therefore fails the comparison
// as well.
std::vector<wxString> Names(uint32_t mask) {
  std::vector<wxString> names;
  for (const LabelChoice& choice : LabelChoices())
    if (mask & choice.selector) names.push_back(wxString::FromUTF8(LoadString(choice.text)));
  return names;
}

// Opening the dialog fills its controls from the set, and this must not count as a change. Return
// is pressed with Apply still disabled, after which the set, the modified mark and the hints all
// have to be as they were.
TEST(LabelsDialog, OpeningAndOkWithoutAChangeLeavesTheLabelsAsTheyWere) {
  LabelsFixture fixture;
  const LabelSnapshot before = SnapshotOf(fixture.map.site->LabelSet);
  {
    ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
    ASSERT_TRUE(dialog.WaitShown());
    Screenshot(dialog.Get(), "labels");
    EXPECT_EQ(OnUi([&] { return dialog->GetTitle(); }), "Labels");
    EXPECT_FALSE(IsEnabled(dialog->FindWindow(labelsdlg::kApply)));
    EXPECT_FALSE(IsEnabled(dialog->FindWindow(labelsdlg::kHelp)));
    auto* groups = Control<wxListBox>(dialog.Get(), labelsdlg::kGroups);
    EXPECT_EQ(OnUi([&] {
                std::vector<wxString> rows;
                for (unsigned i = 0; i < groups->GetCount(); ++i) rows.push_back(groups->GetString(i));
                return rows;
              }),
              (std::vector<wxString>{"Pages", "Images", "Gateways", "Internet Services", "Other",
                                     "Alternate Routes"}));
    EXPECT_EQ(OnUi([&] { return groups->GetSelection(); }), 0);
    // The Pages row offers its type's fields and shows its pair.
    auto* first = Control<wxChoice>(dialog.Get(), labelsdlg::kFirstChoice);
    auto* second = Control<wxChoice>(dialog.Get(), labelsdlg::kSecondChoice);
    // The mask is asked for by the type code 0x0300, the same source for both controls, so the
    // test does not repeat the list of page fields by hand.
    uint32_t pageMask = 0;
    ASSERT_EQ(AllowedLabelsOfType(0x0300, pageMask), 0);
    EXPECT_EQ(ItemsOf(first), Names(pageMask));
    EXPECT_EQ(ItemsOf(second), Names(pageMask));
    EXPECT_EQ(OnUi([&] { return first->GetStringSelection(); }), "Name");
    EXPECT_EQ(OnUi([&] { return second->GetStringSelection(); }), "Hyperlink Text");
    PressKey(WXK_RETURN);  // OK
    ASSERT_TRUE(dialog.WaitEnded());
    EXPECT_EQ(dialog.Result(), wxID_OK);
  }
  EXPECT_EQ(SnapshotOf(fixture.map.site->LabelSet), before);
  EXPECT_EQ(OnUi([&] { return fixture.map.site->bModified; }), 0);
  EXPECT_TRUE(fixture.host->Hints().empty());
}

// Follows one changed choice into the tree and then into each entry of the set. Only the first
// choice is touched, so the second label of the pages has to come through unchanged.
TEST(LabelsDialog, TitleForPagesChangesEveryPageTypeAndNothingElse) {
  LabelsFixture fixture;
  const LabelSnapshot before = SnapshotOf(fixture.map.site->LabelSet);
  const std::vector<std::string> shownBefore = fixture.Texts();
  // Shows that the titles are not in the tree yet except as part of a name; otherwise finding them
  // after Apply would prove nothing.
  EXPECT_FALSE(Contains(shownBefore, "Page A Title"));
  EXPECT_TRUE(Contains(shownBefore, "Named Page A Title"));
  {
    ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
    ASSERT_TRUE(dialog.WaitShown());
    auto* first = Control<wxChoice>(dialog.Get(), labelsdlg::kFirstChoice);
    ASSERT_TRUE(ChooseWithKeys(first, "Title"));
    EXPECT_TRUE(UiWaitFor([&] { return dialog->FindWindow(labelsdlg::kApply)->IsEnabled(); }));
    ClickOn(dialog->FindWindow(labelsdlg::kApply));
    // Apply turns grey once the change has been written, so the tree and the hints are read only
    // after this.
    EXPECT_TRUE(UiWaitFor([&] { return !dialog->FindWindow(labelsdlg::kApply)->IsEnabled(); }));
    Screenshot(dialog.Get(), "applied");
    // The tree shows the titles at once.
    EXPECT_TRUE(Contains(fixture.Texts(), "Page A Title"));
    EXPECT_TRUE(Contains(fixture.Texts(), "Page B Title"));
    Screenshot(fixture.window->frame, "tree");
    EXPECT_EQ(fixture.host->Hints(),
              (std::vector<StandInHost::Sent>{{"views", 14}, {"linked", 14}}));
    // Escape ends the dialog as Cancel, but what Apply has written stays, as the checks on the set
    // below show.
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(dialog.WaitEnded());
    EXPECT_EQ(dialog.Result(), wxID_CANCEL);
  }
  const LabelSnapshot after = SnapshotOf(fixture.map.site->LabelSet);
  ASSERT_EQ(after.entries.size(), before.entries.size());
  for (size_t i = 0; i < after.entries.size(); ++i) {
    SCOPED_TRACE(std::to_string(after.entries[i].code));
    // 0x0300 and 0x0301 both give 0x03 and belong to the pages. Every type in the group must have
    // the new pair, and entries of other groups are compared with their old values.
    if ((after.entries[i].code >> 8) == 0x03) {
      EXPECT_EQ(after.entries[i].primary, kLabelTitle);
      EXPECT_EQ(after.entries[i].secondary, kLabelHyperlinkText);
    } else {
      EXPECT_EQ(after.entries[i].primary, before.entries[i].primary);
      EXPECT_EQ(after.entries[i].secondary, before.entries[i].secondary);
    }
  }
  EXPECT_EQ(OnUi([&] { return fixture.map.site->bModified; }), 1);
}

// Ticking the box switches the dialog from one group's labels to a single pair for all types. The
// groups list goes grey, and both choices are filled with the shared fields.
TEST(LabelsDialog, AllTypesOffersTheSharedFieldsInTableOrderAndApplySetsThemForAll) {
  LabelsFixture fixture;
  ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  auto* all = Control<wxCheckBox>(dialog.Get(), labelsdlg::kAllTypes);
  ClickOn(all);
  ASSERT_TRUE(UiWaitFor([&] { return all->GetValue(); }));
  EXPECT_FALSE(IsEnabled(dialog->FindWindow(labelsdlg::kGroups)));
  // The tick alone is a change to apply, before any label has been chosen.
  EXPECT_TRUE(IsEnabled(dialog->FindWindow(labelsdlg::kApply)));
  auto* first = Control<wxChoice>(dialog.Get(), labelsdlg::kFirstChoice);
  auto* second = Control<wxChoice>(dialog.Get(), labelsdlg::kSecondChoice);
  const std::vector<wxString> shared = {"Name",      "Full URL",  "MIME Type",
                                        "Link URL",  "Full Path", "Hyperlink Text"};
  EXPECT_EQ(ItemsOf(first), shared);
  EXPECT_EQ(ItemsOf(second), shared);
  // The set's own pair for all types: Hyperlink Text, then Link URL.
  EXPECT_EQ(OnUi([&] { return first->GetStringSelection(); }), "Hyperlink Text");
  EXPECT_EQ(OnUi([&] { return second->GetStringSelection(); }), "Link URL");
  ASSERT_TRUE(ChooseWithKeys(first, "Full URL"));
  Screenshot(dialog.Get(), "all-types");
  ClickOn(dialog->FindWindow(wxID_OK));
  ASSERT_TRUE(dialog.WaitEnded());
  // A reference to the map's live set, not a copy, so each read below goes through the
  // user-interface thread.
  const CLabelSet& set = fixture.map.site->LabelSet;
  EXPECT_EQ(OnUi([&] { return set.bSameForAll; }), 1);
  EXPECT_EQ(OnUi([&] { return set.DefaultPrimary; }), kLabelFullUrl);
  // The second choice was not touched, so it keeps the Link URL it showed when the box was ticked.
  EXPECT_EQ(OnUi([&] { return set.DefaultSecondary; }), kLabelLinkUrl);
  EXPECT_TRUE(Contains(fixture.Texts(), fixture.web.server.Url("/a.html")));
}

// A pair can hold a field that the dialog cannot show for that group. The blank choice must not be
// taken for a decision by the user: if OK wrote it back, the images would lose their Title label.
TEST(LabelsDialog, AGroupWhoseChoiceIsNotOfferedKeepsIt) {
  LabelsFixture fixture;
  // Images labelled by Title, which their type does not offer.
  OnUi([&] { return fixture.map.site->LabelSet.SetLabels(0x0400, kLabelTitle, kLabelAltString, true); });
  ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  auto* groups = Control<wxListBox>(dialog.Get(), labelsdlg::kGroups);
  auto* first = Control<wxChoice>(dialog.Get(), labelsdlg::kFirstChoice);
  auto* second = Control<wxChoice>(dialog.Get(), labelsdlg::kSecondChoice);
  // The arrow keys go to whatever has the focus, so the list needs it before the selection can be
  // moved.
  ASSERT_TRUE(FocusOn(groups));
  PressKey(WXK_DOWN);  // Images
  ASSERT_TRUE(UiWaitFor([&] { return groups->GetSelection() == 1; }));
  EXPECT_TRUE(UiWaitFor([&] { return first->GetSelection() == wxNOT_FOUND; }))
      << "nothing is selected for a field the type does not offer";
  EXPECT_EQ(OnUi([&] { return second->GetStringSelection(); }), "Alt String");
  Screenshot(dialog.Get(), "not-offered");
  // Another group changes; Images keep their pair.
  PressKey(WXK_UP);
  // The choices belong to the selected group. Choosing Title before the selection is back on Pages
  // would change the images instead.
  ASSERT_TRUE(UiWaitFor([&] { return groups->GetSelection() == 0; }));
  ASSERT_TRUE(ChooseWithKeys(first, "Title"));
  ClickOn(dialog->FindWindow(wxID_OK));
  ASSERT_TRUE(dialog.WaitEnded());
  uint32_t primary = 0, secondary = 0;
  OnUi([&] { return fixture.map.site->LabelSet.GetLabels(0x0400, &primary, &secondary); });
  EXPECT_EQ(primary, kLabelTitle);
  EXPECT_EQ(secondary, kLabelAltString);
}

// The user's labels defaults file, removed by the fixture.
struct DefaultsFile {
  // Removes the file at both ends of a test: a file left by an earlier run cannot be read by
  // mistake, and the destructor also runs when an ASSERT leaves the test early. Tests declare it
  // before the LabelsFixture, so it is destroyed after the fixture.
  DefaultsFile() { Remove(); }
  ~DefaultsFile() { Remove(); }
  void Remove() {
    // With an error code, remove reports a failure here instead of throwing, which matters because
    // the destructor calls this.
    std::error_code ignored;
    std::filesystem::remove(DefaultsFilePath(DefaultsKind::kLabels, DefaultsAccess::kWrite), ignored);
  }
};

// Load Default fills only the dialog's controls; the map's set must wait for Apply or OK. Cancel
// therefore leaves the set equal to the snapshot, and no hint goes out.
TEST(LabelsDialog, LoadDefaultThenCancelLeavesTheMapAsItWas) {
  DefaultsFile file;
  LabelsFixture fixture;
  // A default set whose pages are labelled by their URL.
  OnUi([] {
    CLabelSet labels;
    labels.InitDefaults();
    labels.SetLabels(0x0300, kLabelFullUrl, kLabelName, true);
    return SaveDefaultLabels(labels, TheMainFrame());
  });
  // Taken after the defaults file is written, so it also shows that saving defaults did not touch
  // the map.
  const LabelSnapshot before = SnapshotOf(fixture.map.site->LabelSet);
  ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  ClickOn(dialog->FindWindow(labelsdlg::kLoadDefault));
  auto* first = Control<wxChoice>(dialog.Get(), labelsdlg::kFirstChoice);
  EXPECT_TRUE(UiWaitFor([&] { return first->GetStringSelection() == "Full URL"; }));
  EXPECT_TRUE(IsEnabled(dialog->FindWindow(labelsdlg::kApply)));
  ClickOn(dialog->FindWindow(wxID_CANCEL));
  ASSERT_TRUE(dialog.WaitEnded());
  EXPECT_EQ(dialog.Result(), wxID_CANCEL);
  EXPECT_EQ(SnapshotOf(fixture.map.site->LabelSet), before);
  EXPECT_TRUE(fixture.host->Hints().empty());
}

TEST(LabelsDialog, SaveAsDefaultThenLoadDefaultGivesTheChoicesBack) {
  DefaultsFile file;
  LabelsFixture fixture;
  // Stands ready to answer Yes to a question about the file. The test then checks that no box was
  // seen, since there is no file to overwrite.
  MessageBoxAnswers boxes(wxID_YES);
  {
    ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
    ASSERT_TRUE(dialog.WaitShown());
    auto* first = Control<wxChoice>(dialog.Get(), labelsdlg::kFirstChoice);
    auto* second = Control<wxChoice>(dialog.Get(), labelsdlg::kSecondChoice);
    ASSERT_TRUE(ChooseWithKeys(first, "Title"));
    ASSERT_TRUE(ChooseWithKeys(second, "Full Path"));
    ClickOn(dialog->FindWindow(labelsdlg::kSaveAsDefault));
    // The click comes through the X server: the file is there once it has
    // been handled.
    ASSERT_TRUE(WaitFor([] {
      return std::filesystem::exists(DefaultsFilePath(DefaultsKind::kLabels, DefaultsAccess::kRead));
    }));
    EXPECT_TRUE(boxes.SeenBoxes().empty()) << "no file yet: no question";
    // Other choices, then the defaults again.
    ASSERT_TRUE(ChooseWithKeys(first, "Full URL"));
    ClickOn(dialog->FindWindow(labelsdlg::kLoadDefault));
    EXPECT_TRUE(UiWaitFor([&] { return first->GetStringSelection() == "Title"; }));
    EXPECT_EQ(OnUi([&] { return second->GetStringSelection(); }), "Full Path");
    ClickOn(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(dialog.WaitEnded());
  }
  uint32_t primary = 0, secondary = 0;
  // Asks for 0x0301, another type of the page group than the 0x0300 used above, to show that the
  // choice reached more than one type.
  OnUi([&] { return fixture.map.site->LabelSet.GetLabels(0x0301, &primary, &secondary); });
  EXPECT_EQ(primary, kLabelTitle);
  EXPECT_EQ(secondary, kLabelFullPath);
  // Reads the file once more without the dialog. Comparing whole snapshots shows that the file and
  // the map agree in every entry, not only in the pair that was chosen.
  CLabelSet read;
  OnUi([&] {
    read.InitDefaults();
    return LoadDefaultLabels(read);
  });
  EXPECT_EQ(SnapshotOf(read), SnapshotOf(fixture.map.site->LabelSet));
}

// Each case stores a place, opens the dialog, notes where it stands and closes it. The option is
// written anew for each case because closing the dialog replaces it with the place it had.
TEST(LabelsDialog, ItOpensWhereItWasClosedAndStaysOnTheScreen) {
  LabelsFixture fixture;
  struct Case {
    const char* name;
    std::vector<int32_t> stored;
    bool moved;
    wxPoint expected;  // when moved
  } cases[] = {
      {"-1, -1: where it was put", {-1, -1}, false, {}},
      {"a place on the screen", {60, 40}, true, {60, 40}},
      {"beyond the screen", {5000, 4000}, true, {-1, -1}},
  };
  const wxRect screen = OnUi([] { return wxDisplay(0u).GetClientArea(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnUi([&] {
      SetOption(kOptLabelDialog, kOptPair, c.stored);
      return 0;
    });
    wxPoint placed;
    wxRect shownRect;
    {
      ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
      ASSERT_TRUE(dialog.WaitShown());
      shownRect = OnUi([&] { return dialog->GetScreenRect(); });
      // A second dialog, built on the stack and not shown, tells where one is put by default. It
      // is compared only in the -1, -1 case, where no place is stored.
      const wxPoint centred = OnUi([&] {
        CLabelsDlg probe(*fixture.map.site, nullptr, TheMainFrame());
        return probe.GetPosition();
      });
      if (!c.moved) {
        EXPECT_EQ(shownRect.GetPosition(), centred);
      } else if (c.expected.x >= 0) {
        EXPECT_EQ(shownRect.GetPosition(), c.expected);
      } else {
        // For 5000, 4000 the exact place is left open; the whole rectangle just has to lie in the
        // screen's client area. The -1 in the expected point selects this branch.
        EXPECT_TRUE(screen.Contains(shownRect)) << shownRect.x << "," << shownRect.y;
      }
      // The case's index, 0 to 2, keeps the screenshots apart. The subtraction works only because
      // c is a reference into the array and not a copy.
      Screenshot(dialog.Get(), "placed-" + std::to_string(&c - cases));
      placed = shownRect.GetPosition();
      ClickOn(dialog->FindWindow(wxID_CANCEL));
      ASSERT_TRUE(dialog.WaitEnded());
    }
    // Cancel keeps the place too.
    EXPECT_EQ(OnUi([] { return GetOption(kOptLabelDialog, kOptPair).list; }),
              (std::vector<int32_t>{placed.x, placed.y}));
  }
}

}  // namespace

namespace {

// The keyboard as the template gives it: Tab in the template's order (the
// disabled Apply and Help are passed over), each mnemonic, Enter.
TEST(LabelsDialog, TabMnemonicsAndEnterWorkAsTheTemplateSays) {
  LabelsFixture fixture;
  ModalRun<CLabelsDlg> dialog([&] { return fixture.Make(); });
  ASSERT_TRUE(dialog.WaitShown());
  ASSERT_EQ(FocusedIdIn(dialog.Get()), labelsdlg::kAllTypes);
  // Eight stops, back to the starting check box. The walk needs the groups list enabled, so it
  // comes before the letters, the last of which ticks All Types.
  const int order[] = {labelsdlg::kGroups,     labelsdlg::kFirstChoice, labelsdlg::kSecondChoice,
                       wxID_OK,                wxID_CANCEL,             labelsdlg::kLoadDefault,
                       labelsdlg::kSaveAsDefault, labelsdlg::kAllTypes};
  for (int id : order) {
    EXPECT_EQ(FocusAfterKey(dialog.Get(), WXK_TAB), id);
  }
  struct Mnemonic {
    char key;
    int focused;
  } mnemonics[] = {
      {'O', labelsdlg::kGroups},
      {'F', labelsdlg::kFirstChoice},
      {'N', labelsdlg::kSecondChoice},
      {'T', labelsdlg::kAllTypes},  // also checks it
  };
  // T has to stay last: it ticks the box, which disables the groups list that O moves to. The tick
  // is also the change that the Apply step below needs.
  for (const Mnemonic& m : mnemonics) {
    SCOPED_TRACE(std::string("Alt+") + m.key);
    EXPECT_EQ(FocusAfterKey(dialog.Get(), m.key, wxMOD_ALT), m.focused);
  }
  auto* all = Control<wxCheckBox>(dialog.Get(), labelsdlg::kAllTypes);
  EXPECT_TRUE(UiWaitFor([&] { return all->GetValue(); }));
  EXPECT_TRUE(UiWaitFor([&] { return dialog->FindWindow(labelsdlg::kApply)->IsEnabled(); }));
  // Alt+A applies, and the focus stays in the dialog when Apply goes grey.
  FocusAfterKey(dialog.Get(), 'A', wxMOD_ALT);
  // Waits for the map's set itself, which shows that the letter has really applied the change and
  // not just moved the focus.
  EXPECT_TRUE(UiWaitFor([&] { return fixture.map.site->LabelSet.bSameForAll == 1; }));
  EXPECT_TRUE(UiWaitFor([&] { return !dialog->FindWindow(labelsdlg::kApply)->IsEnabled(); }));
  // A focused control that is disabled can leave the dialog with no focus at all, and keys would
  // then go nowhere. The Return below relies on this not happening.
  EXPECT_NE(FocusedIdIn(dialog.Get()), int(wxID_NONE));
  PressKey(WXK_RETURN);
  ASSERT_TRUE(dialog.WaitEnded());
  EXPECT_EQ(dialog.Result(), wxID_OK);
}

}  // namespace
