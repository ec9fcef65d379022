// The Search dialog as its user meets it, on a small map of a stand-in
// document: what it offers at first use and after, how its rows follow
// type and field changes, what it refuses, what it says it searches for,
// what it finds, what it remembers, and its keys.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "core/settings.h"
#include "dialogs/search/search_dlg.h"
#include "dialogs/search/short_date.h"
#include "search_fixture.h"

namespace {

using namespace gui;
using namespace searchtest;

// The test body runs off the user-interface thread, so map and widgets are reached through OnUi or
// through helpers that use it. The remembered search and the short-date format outlive a dialog
// and a test, so the fixture clears them around every test.
class SearchDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    NoAnimations();
    OnUi([this] {
      ::setenv("TZ", "UTC", 1);
      ::tzset();
      // Drops what an earlier test in the same process left, so that the first dialog of a test
      // opens as at first use. Tests that need a remembered state make it themselves after this.
      ForgetRememberedSearch();
      ForgetShortDateFormat();
      map = std::make_unique<SearchMap>();
      return 0;
    });
    // The document keeps only the bare pointer to the map's site, so the map has to exist before
    // this line.
    document = std::make_unique<StandInDocument>(map->site);
  }
  void TearDown() override {
    OnUi([this] {
      // The document goes first: it points to the map's site, and its `shown` list may hold
      // objects of the map.
      document.reset();
      map.reset();
      ForgetRememberedSearch();
      return 0;
    });
  }

  // The control `id` of the open dialog.
  wxWindow* C(OpenSearch& search, int id) { return search.Control<wxWindow>(id); }
  // Fills a row as the user does: type, field, modifier, then the value.
  void FillRow(OpenSearch& search, int row, const char* type, const char* field,
               const char* modifier, const char* value) {
    // Row 0 is the first row; any other number addresses the second.
    const int base = row == 0 ? 0 : 1;
    const int typeId = base ? CSearchDlg::kType2 : CSearchDlg::kType1;
    const int fieldId = base ? CSearchDlg::kField2 : CSearchDlg::kField1;
    const int modifierId = base ? CSearchDlg::kModifier2 : CSearchDlg::kModifier1;
    const int valueId = base ? CSearchDlg::kValue2 : CSearchDlg::kValue1;
    const int truthId = base ? CSearchDlg::kTruth2 : CSearchDlg::kTruth1;
    // The order matters. The type decides which fields are listed, and the field decides which
    // modifiers are listed and which value control shows. A value set earlier could land in a
    // control that the next choice hides.
    Choose(C(search, typeId), type);
    if (field) Choose(C(search, fieldId), field);
    if (modifier) Choose(C(search, modifierId), modifier);
    // Null leaves the value alone, while "" goes on and empties the edit, which the case of an
    // empty text value needs.
    if (!value) return;
    // This can be asked only after the field is chosen. With "Image Map" the TRUE/FALSE list shows
    // and "FALSE" is chosen from it; with "Size" the edit shows and "12a" is typed into it.
    if (IsShown(C(search, truthId))) {
      Choose(C(search, truthId), value);
    } else {
      TypeInto(C(search, valueId), value);
    }
  }
  CSearchDlg* Dialog(OpenSearch& search) { return static_cast<CSearchDlg*>(search.Dialog()); }
  // Whether the screen shows something of control `id` in its rectangle
  // (not one colour, as a control never drawn there).
  bool Painted(OpenSearch& search, int id) {
    // Both positions are screen positions, so their difference is the control's place within the
    // picture of the dialog, whatever panels lie between the two.
    const wxRect rect = OnUi([&] {
      wxWindow* control = C(search, id);
      return wxRect(control->GetScreenPosition() - search.Dialog()->GetScreenPosition(),
                    control->GetSize());
    });
    const WindowPicture picture = PictureOf(search.Dialog());
    WindowPicture part;
    // The rectangle is clipped to the picture, so no pixel outside it is asked for. GetBottom() is
    // the last row inside, hence the + 1: y = 10 with height 20 gives 29, and the loop ends before
    // 30.
    for (int y = std::max(rect.y, 0); y < std::min(rect.GetBottom() + 1, picture.height); ++y)
      for (int x = std::max(rect.x, 0); x < std::min(rect.GetRight() + 1, picture.width); ++x)
        part.pixels.push_back(picture.At(x, y));
    // The pixels are stored as one column, because only their colours matter here and not their
    // arrangement. A control wholly outside the picture gives a picture of 0 by 0.
    part.width = part.pixels.empty() ? 0 : 1;
    part.height = static_cast<int>(part.pixels.size());
    return !part.IsOneColour();
  }
  // Where control `id` shows: its rectangle in the dialog's client area,
  // and whether it lies inside that area with a size of its own and is on
  // the screen.
  std::string Placement(OpenSearch& search, int id) {
    // Answers a text rather than a bool so that a failed check prints the geometry, such as
    // "outside 10,290 120x24 in 400x300". Callers test only how it begins.
    return OnUi([&] {
      wxWindow* control = C(search, id);
      wxWindow* dialog = search.Dialog();
      const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
      // GetRect() is relative to the direct parent. The loop adds the position of each parent
      // below the dialog: a control at 10,5 in a panel at 0,40 ends up at 10,45.
      wxRect rect = control->GetRect();
      // Controls of the dialog may sit in a panel of it.
      for (wxWindow* parent = control->GetParent(); parent && parent != dialog;
           parent = parent->GetParent())
        rect.Offset(parent->GetPosition());
      std::ostringstream text;
      text << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " in "
           << client.width << "x" << client.height;
      // The whole rectangle must fit in the client area. The least size of 20 by 10 rejects a
      // control that the layout squeezed to nothing or to a sliver, which would still count as
      // contained.
      const bool inside = client.Contains(rect) && rect.width >= 20 && rect.height >= 10;
      return (inside && control->IsShownOnScreen() ? "inside " : "outside ") + text.str();
    });
  }
  bool Advanced(OpenSearch& search) {
    return OnUi([&] { return Dialog(search)->IsAdvanced(); });
  }
  void ToAdvanced(OpenSearch& search) {
    // The button switches both ways, so clicking it when a remembered search already opened the
    // dialog as Advanced would lead back to Basic.
    if (Advanced(search)) return;
    Click(C(search, CSearchDlg::ModeButtonId()));
    // The click takes effect later, so the mode is polled. UiWaitFor takes predicates that touch a
    // widget directly; those given to WaitFor in these tests go through OnUi or read an atomic.
    ASSERT_TRUE(UiWaitFor([&] { return Dialog(search)->IsAdvanced(); }));
    WaitForLayout(search.Dialog());
  }
  wxString Describe(OpenSearch& search, int row) {
    return OnUi([&] { return Dialog(search)->Row(row).Describe(); });
  }

  std::unique_ptr<SearchMap> map;
  std::unique_ptr<StandInDocument> document;
};

TEST_F(SearchDialog, FirstUseIsBasicWithPagesAndFindsEveryPage) {
  OpenSearch search(*document);
  Screenshot(search.Dialog(), "first-use");
  EXPECT_FALSE(Advanced(search));
  EXPECT_EQ(OnUi([&] { return C(search, CSearchDlg::ModeButtonId())->GetLabel(); }),
            "&Advanced >>");
  EXPECT_EQ(Selected(C(search, CSearchDlg::kType1)), "Pages");
  EXPECT_EQ(Selected(C(search, CSearchDlg::kField1)), "") << "no field: objects of the type";
  EXPECT_TRUE(Entries(C(search, CSearchDlg::kModifier1)).empty());
  EXPECT_FALSE(IsEnabled(C(search, CSearchDlg::kValue1)));
  EXPECT_FALSE(IsShown(C(search, CSearchDlg::kType2)));
  EXPECT_EQ(Entries(C(search, CSearchDlg::kScope)),
            (std::vector<std::string>{"Currently Visible Map", "Entire Map"}));
  EXPECT_EQ(Selected(C(search, CSearchDlg::kScope)), "Entire Map");
  EXPECT_EQ(Entries(C(search, CSearchDlg::kType1)),
            (std::vector<std::string>{"All Objects", "Gateways", "Images", "Internet Services",
                                      "Links", "Other", "Pages"}))
      << "sorted";
  EXPECT_EQ(Describe(search, 0), "Searching for Pages");

  PressKey(WXK_RETURN);  // the default button
  // Finish() has to come before the results are read: it waits for the dialog to end and only then
  // moves the list into `results`, which is null until then.
  EXPECT_EQ(search.Finish(), wxID_OK);
  ASSERT_TRUE(search.results);
  EXPECT_EQ(Urls(*search.results),
            (std::vector<std::string>{"http://www.example.com/index.html",
                                      "http://www.example.com/about.html",
                                      "http://www.example.com/contact.html"}));
}

TEST_F(SearchDialog, TypeAndFieldChangesKeepWhatTheNewListsOffer) {
  // Each case fills the row and then changes either the type or the field. "Name" survives the
  // change from Pages to Images, while "Title" falls back to "<all text fields>" there and to
  // "Broken" for Links. "Size" falls back too, although Images can be searched by a Size of their
  // own. A modifier survives between two text fields, or from a number to a date, and otherwise
  // becomes "Contains" or "Equals".
  const struct {
    const char* type;
    const char* field;
    const char* modifier;
    const char* newType;   // null: the field changes instead
    const char* newField;
    const char* field2;    // the field and modifier shown afterwards
    const char* modifier2;
  } cases[] = {
      {"Pages", "Title", "Contains", "Images", nullptr, "<all text fields>", "Contains"},
      {"Pages", "Name", "Ends with", "Images", nullptr, "Name", "Ends with"},
      {"Pages", "Size", "Greater than", "Images", nullptr, "<all text fields>", "Contains"},
      {"Pages", "Title", "Contains", "Links", nullptr, "Broken", "Equals"},
      {"Pages", "Title", "Starts with", nullptr, "Headings", "Headings", "Starts with"},
      {"Pages", "Title", "Starts with", nullptr, "Size", "Size", "Equals"},
      {"Pages", "Size", "Less than", nullptr, "Modification Date", "Modification Date",
       "Less than"},
      {"Pages", "Size", "Less than", nullptr, "Title", "Title", "Contains"},
      {"Images", "Size", "Less than", nullptr, "Image Map", "Image Map", "Equals"},
  };
  OpenSearch search(*document);
  // One dialog serves all cases, since each begins by choosing type, field and modifier anew and
  // so does not depend on how the one before ended.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.field + " -> " +
                 (c.newType ? c.newType : c.newField));
    FillRow(search, 0, c.type, c.field, c.modifier, nullptr);
    if (c.newType) {
      Choose(C(search, CSearchDlg::kType1), c.newType);
    } else {
      Choose(C(search, CSearchDlg::kField1), c.newField);
    }
    EXPECT_EQ(Selected(C(search, CSearchDlg::kField1)), c.field2);
    EXPECT_EQ(Selected(C(search, CSearchDlg::kModifier1)), c.modifier2);
  }
}

TEST_F(SearchDialog, EachKindOfFieldShowsItsValueControls) {
  // text: edit, "Text String:", Match Case; number and date: edit,
  // "Value"; truth: TRUE/FALSE, "Value"; none: a disabled edit.
  const struct {
    const char* type;
    const char* field;
    bool edit, truth, textLabel, matchCase, enabled;
    std::vector<std::string> modifiers;
  } cases[] = {
      {"Pages", "Title", true, false, true, true, true,
       {"Contains", "Ends with", "Matches Exactly", "Starts with"}},
      {"Pages", "Size", true, false, false, false, true,
       {"Equals", "Greater than", "Greater than or Equals", "Less than", "Less than or Equals",
        "Not Equal to"}},
      {"Gateways", "Modification Date", true, false, false, false, true,
       {"Equals", "Greater than", "Greater than or Equals", "Less than", "Less than or Equals",
        "Not Equal to"}},
      {"Images", "Inline Image", false, true, false, false, true, {"Equals"}},
      {"Pages", "<none>", true, false, false, false, false, {}},
  };
  OpenSearch search(*document);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.field);
    // Modifier and value stay null so that the checks see what the choice of the field alone
    // brings up.
    FillRow(search, 0, c.type, c.field, nullptr, nullptr);
    EXPECT_EQ(IsShown(C(search, CSearchDlg::kValue1)), c.edit);
    EXPECT_EQ(IsShown(C(search, CSearchDlg::kTruth1)), c.truth);
    EXPECT_EQ(IsShown(C(search, CSearchDlg::kTextLabel1)), c.textLabel);
    EXPECT_EQ(IsShown(C(search, CSearchDlg::kValueLabel1)), !c.textLabel);
    EXPECT_EQ(IsShown(C(search, CSearchDlg::kMatchCase1)), c.matchCase);
    EXPECT_EQ(IsEnabled(C(search, CSearchDlg::kValue1)), c.enabled);
    EXPECT_EQ(IsEnabled(C(search, CSearchDlg::kModifier1)), c.enabled);
    EXPECT_EQ(IsEnabled(C(search, CSearchDlg::kModifierLabel1)), c.enabled);
    EXPECT_EQ(Entries(C(search, CSearchDlg::kModifier1)), c.modifiers);
    if (c.truth) {
      EXPECT_EQ(Selected(C(search, CSearchDlg::kTruth1)), "TRUE");
    }
    // What shows stands where the user sees it, in the dialog.
    WaitForLayout(search.Dialog());
    const int shownValue = c.truth ? CSearchDlg::kTruth1 : CSearchDlg::kValue1;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "inside ".
    EXPECT_EQ(Placement(search, shownValue).rfind("inside ", 0), 0u) << Placement(search, shownValue);
    // Good geometry is not enough: a control can have its place and size and still never be drawn.
    // This looks at the pixels.
    EXPECT_TRUE(Painted(search, shownValue)) << c.field << ": its value control shows nothing";
    Screenshot(search.Dialog(), std::string("field-") + c.field);
  }
  EXPECT_EQ(Selected(C(search, CSearchDlg::kField1)), "") << "<none> clears the field";
  EXPECT_EQ(Describe(search, 0), "Searching for Pages");
}

TEST_F(SearchDialog, AnInvalidRowBeepsAndPutsTheFocusOnWhatIsInTheWay) {
  // The refused values fail in different ways: empty text, a letter in a number, a number beyond
  // 32 bits, a day of zero, and 1/20/38, the day after the last one that a signed 32-bit time
  // reaches. A sign before a number is accepted.
  const struct {
    const char* type;
    const char* field;
    const char* modifier;
    const char* value;
    bool valid;
  } cases[] = {
      {"Pages", "Title", "Contains", "", false},
      {"Images", "Size", "Greater than", "12a", false},
      {"Images", "Size", "Greater than", "-5", true},
      {"Images", "Size", "Greater than", "+5", true},
      {"Images", "Size", "Greater than", "99999999999", false},
      {"Pages", "Modification Date", "Equals", "12/0/96", false},
      {"Pages", "Modification Date", "Equals", "12/25/96", true},
      {"Pages", "Modification Date", "Equals", "1/20/38", false},
      {"Images", "Image Map", "Equals", "FALSE", true},
      {"Pages", "<none>", nullptr, nullptr, true},
  };
  OpenSearch search(*document);
  Beeps beeps;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.field + " " + (c.value ? c.value : ""));
    FillRow(search, 0, c.type, c.field, c.modifier, c.value);
    EXPECT_EQ(OnUi([&] { return Dialog(search)->Row(0).Validate(false); }), c.valid);
    // Valid rows are only asked for their verdict. Clicking OK on one would start the search and
    // end the dialog that the following cases still use.
    if (c.valid) continue;
    // Counted just before the click, so that beeps from earlier cases do not matter and the click
    // has to add one.
    const int before = beeps.Count();
    Click(C(search, wxID_OK));
    EXPECT_TRUE(WaitFor([&] { return beeps.Count() == before + 1; })) << "one beep";
    EXPECT_TRUE(OnUi([&] { return search.Dialog()->IsShown(); })) << "the dialog stays";
    // Every refused case has a field whose value is typed, so the first row's edit is what stands
    // in the way.
    EXPECT_EQ(FocusedControl(search.Dialog()), C(search, CSearchDlg::kValue1));
    const auto selection = OnUi([&] {
      long from = 0, to = 0;
      search.Control<wxTextCtrl>(CSearchDlg::kValue1)->GetSelection(&from, &to);
      return std::make_pair(from, to);
    });
    // The selection runs from 0 to the length of the text: 0 to 3 for "12a", and 0 to 0 for the
    // empty value. `c.value` is not null here, as the one case with a null value is valid and was
    // skipped above.
    EXPECT_EQ(selection, std::make_pair(0L, long(std::string(c.value).size())))
        << "the whole text is selected";
  }
  Screenshot(search.Dialog(), "refused");
}

TEST_F(SearchDialog, DescriptionsSayWhatIsSearchedFor) {
  OpenSearch search(*document);
  // Only text values are quoted. Numbers and dates appear as they were typed, so "+5" keeps its
  // sign and "12-25-96" its dashes. "Inline Image" passes no modifier and gets "Equals", the one
  // its list has.
  const struct {
    const char* type;
    const char* field;
    const char* modifier;
    const char* value;
    const char* description;
  } cases[] = {
      {"Pages", "Title", "Starts with", "Ab", "Searching for Pages where Title Starts with \"Ab\""},
      {"Images", "Size", "Less than", "+5", "Searching for Images where Size Less than +5"},
      {"Gateways", "Modification Date", "Equals", "12-25-96",
       "Searching for Gateways where Modification Date Equals 12-25-96"},
      {"Images", "Inline Image", nullptr, "FALSE",
       "Searching for Images where Inline Image Equals FALSE"},
      {"Links", "<none>", nullptr, nullptr, "Searching for Links"},
  };
  for (const auto& c : cases) {
    FillRow(search, 0, c.type, c.field, c.modifier, c.value);
    EXPECT_EQ(Describe(search, 0), c.description);
  }
}

TEST_F(SearchDialog, AdvancedCombinesTwoRowsWithAndOrOr) {
  const struct {
    const char* combine;
    std::vector<std::string> found;
  } cases[] = {
      {"Or", {"http://www.example.com/index.html", "http://www.example.com/logo.gif"}},
      {"And", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.combine);
    OpenSearch search(*document);
    // The first case's search is remembered with its mode, so the second dialog opens as Advanced
    // and this returns at once.
    ToAdvanced(search);
    // A failed ASSERT inside ToAdvanced leaves only that helper, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;
    Screenshot(search.Dialog(), std::string("advanced-") + c.combine);
    EXPECT_EQ(OnUi([&] { return C(search, CSearchDlg::ModeButtonId())->GetLabel(); }),
              "<< &Basic");
    FillRow(search, 0, "Pages", "Title", "Contains", "home");
    Choose(C(search, CSearchDlg::kCombine), c.combine);
    // Match Case is off in both rows, so "LOGO" finds "Company logo" just as "home" finds "Home
    // Page".
    FillRow(search, 1, "Images", "Alt String", "Contains", "LOGO");
    EXPECT_EQ(OnUi([&] {
                return Dialog(search)->Row(0).Describe() + "-" + c.combine + "-" +
                       Dialog(search)->Row(1).Describe();
              }),
              wxString("Searching for Pages where Title Contains \"home\"-") + c.combine +
                  "-Searching for Images where Alt String Contains \"LOGO\"");
    Click(C(search, wxID_OK));
    EXPECT_EQ(search.Finish(), wxID_OK);
    // The list must be there even when nothing was found: the "And" case expects an empty list,
    // not a null one.
    ASSERT_TRUE(search.results);
    EXPECT_EQ(Urls(*search.results), c.found);
  }
}

TEST_F(SearchDialog, MatchCaseAndDatesAndTruthValuesFindTheirObjects) {
  const struct {
    const char* type;
    const char* field;
    const char* modifier;
    const char* value;
    bool matchCase;
    std::vector<std::string> found;
  } cases[] = {
      {"Pages", "Title", "Contains", "about", false, {"http://www.example.com/about.html"}},
      {"Pages", "Title", "Contains", "about", true, {}},
      {"Pages", "Headings", "Matches Exactly", "team", false, {"http://www.example.com/about.html"}},
      {"Pages", "Modification Date", "Equals", "12/25/96", false,
       {"http://www.example.com/about.html"}},
      {"Pages", "Modification Date", "Greater than", "12/25/96", false, {}},
      {"Images", "Image Map", "Equals", "TRUE", false, {"http://www.example.com/photo.gif"}},
      {"Images", "Size", "Greater than", "-5", false,
       {"http://www.example.com/logo.gif", "http://www.example.com/photo.gif"}},
      {"Gateways", "Method", "Matches Exactly", "POST", false,
       {"http://www.example.com/cgi-bin/send.pl"}},
      {"Internet Services", "<none>", nullptr, nullptr, false, {"mailto:info@example.com"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.field + " " + (c.value ? c.value : ""));
    // OK ends a dialog, so each case opens its own.
    OpenSearch search(*document);
    FillRow(search, 0, c.type, c.field, c.modifier, c.value);
    // Set in every case, also to false: the dialog opens with the last search's state, and the
    // tick of the second case would otherwise carry over to the third. SetValue returns nothing,
    // so `, 0` gives the lambda a value to return.
    OnUi([&] { return search.Control<wxCheckBox>(CSearchDlg::kMatchCase1)->SetValue(c.matchCase), 0; });
    Click(C(search, wxID_OK));
    EXPECT_EQ(search.Finish(), wxID_OK);
    ASSERT_TRUE(search.results);
    EXPECT_EQ(Urls(*search.results), c.found);
  }
}

TEST_F(SearchDialog, TheNextOpeningShowsWhatTheLastSearchUsed) {
  {
    OpenSearch search(*document);
    ToAdvanced(search);
    if (::testing::Test::HasFatalFailure()) return;
    // The date is typed with dashes on purpose. The next opening shows it with slashes, which
    // tells a remembered date from remembered text.
    FillRow(search, 0, "Pages", "Modification Date", "Less than or Equals", "12-25-96");
    Choose(C(search, CSearchDlg::kCombine), "And");
    FillRow(search, 1, "Images", "Alt String", "Ends with", "Logo");
    OnUi([&] { return search.Control<wxCheckBox>(CSearchDlg::kMatchCase2)->SetValue(true), 0; });
    Choose(C(search, CSearchDlg::kScope), "Currently Visible Map");
    Click(C(search, wxID_OK));
    EXPECT_EQ(search.Finish(), wxID_OK);
  }
  {
    OpenSearch search(*document);
    Screenshot(search.Dialog(), "remembered");
    EXPECT_TRUE(Advanced(search));
    EXPECT_EQ(Selected(C(search, CSearchDlg::kScope)), "Currently Visible Map");
    EXPECT_EQ(Selected(C(search, CSearchDlg::kCombine)), "And");
    EXPECT_EQ(Selected(C(search, CSearchDlg::kType1)), "Pages");
    EXPECT_EQ(Selected(C(search, CSearchDlg::kField1)), "Modification Date");
    EXPECT_EQ(Selected(C(search, CSearchDlg::kModifier1)), "Less than or Equals");
    EXPECT_EQ(OnUi([&] { return search.Control<wxTextCtrl>(CSearchDlg::kValue1)->GetValue(); }),
              "12/25/96") << "the date as the short-date format shows it";
    EXPECT_EQ(Selected(C(search, CSearchDlg::kType2)), "Images");
    EXPECT_EQ(Selected(C(search, CSearchDlg::kField2)), "Alt String");
    EXPECT_EQ(Selected(C(search, CSearchDlg::kModifier2)), "Ends with");
    EXPECT_EQ(OnUi([&] { return search.Control<wxTextCtrl>(CSearchDlg::kValue2)->GetValue(); }),
              "Logo");
    EXPECT_TRUE(OnUi([&] { return search.Control<wxCheckBox>(CSearchDlg::kMatchCase2)->GetValue(); }));
    // Cancel leaves the remembered state as it was.
    FillRow(search, 0, "Links", "<none>", nullptr, nullptr);
    PressKey(WXK_ESCAPE);
    EXPECT_EQ(search.Finish(), wxID_CANCEL);
  }
  OpenSearch again(*document);
  EXPECT_EQ(Selected(C(again, CSearchDlg::kType1)), "Pages");
}

TEST_F(SearchDialog, SearchResultsAreOfferedOnlyWithResults) {
  // A remembered 1 selects the entire map, 2 the visible map and 4 the search results. When 4 is
  // remembered but the document has no results, the entry is missing and the selection falls back
  // to "Entire Map".
  const struct {
    bool hasResults;
    uint32_t remembered;
    std::vector<std::string> entries;
    const char* selected;
  } cases[] = {
      {false, 1, {"Currently Visible Map", "Entire Map"}, "Entire Map"},
      {false, 4, {"Currently Visible Map", "Entire Map"}, "Entire Map"},
      {true, 4, {"Currently Visible Map", "Entire Map", "Search Results"}, "Search Results"},
      {true, 2, {"Currently Visible Map", "Entire Map", "Search Results"}, "Currently Visible Map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    // Both the document's answer and the remembered scope are set before the dialog is made, as
    // the test checks what it opens with.
    document->hasResults = c.hasResults;
    OnUi([&] { return TheRememberedSearch().scope = c.remembered, 0; });
    OpenSearch search(*document);
    EXPECT_EQ(Entries(C(search, CSearchDlg::kScope)), c.entries);
    EXPECT_EQ(Selected(C(search, CSearchDlg::kScope)), c.selected);
  }
}

TEST_F(SearchDialog, ScopesSearchTheMapWhatTheTreeShowsOrTheShownResults) {
  // Sets up three different answers for the same type. The logo hangs on the open home page and
  // shows in the tree; the photo hangs on the closed "About Us" page and does not.
  OnUi([&] {
    // The tree shows the home page open; "About Us" is closed.
    map->home->bIsOpen = 1;
    map->site->DisplayFilter.SetFlag(0x400, 0, true, false);  // images show
    // Without this the scope list has no "Search Results" entry for the cases below to choose.
    document->hasResults = true;
    document->shown = std::make_unique<ObjectList>();
    // The photo comes before the logo here, the reverse of their order in the map, so the expected
    // lists also tell that a search of the results keeps their order.
    lst_Append(document->shown.get(), static_cast<MapObject*>(map->contact));
    lst_Append(document->shown.get(), static_cast<MapObject*>(map->photo));
    lst_Append(document->shown.get(), static_cast<MapObject*>(map->logo));
    return 0;
  });
  const struct {
    const char* scope;
    const char* type;
    std::vector<std::string> found;
  } cases[] = {
      {"Entire Map", "Images", {"http://www.example.com/logo.gif", "http://www.example.com/photo.gif"}},
      {"Currently Visible Map", "Images", {"http://www.example.com/logo.gif"}},
      {"Search Results", "Images", {"http://www.example.com/photo.gif", "http://www.example.com/logo.gif"}},
      {"Search Results", "Pages", {"http://www.example.com/contact.html"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scope) + " " + c.type);
    OpenSearch search(*document);
    Choose(C(search, CSearchDlg::kScope), c.scope);
    FillRow(search, 0, c.type, "<none>", nullptr, nullptr);
    Click(C(search, wxID_OK));
    EXPECT_EQ(search.Finish(), wxID_OK);
    ASSERT_TRUE(search.results);
    EXPECT_EQ(Urls(*search.results), c.found);
  }
}

TEST_F(SearchDialog, DatesAreTypedAndShownInTheShortDateFormatOfTheSettings) {
  OnUi([] {
    SetOption(kOptDateSeparator, kOptText, ".");
    SetOption(kOptShortDateFormat, kOptText, "dd.MM.yyyy");
    // Called after both options are set, so that the next use of the format reads the new
    // settings. The search below then takes "25.12.1996" as the day of the "About Us" page.
    ForgetShortDateFormat();
    return 0;
  });
  {
    OpenSearch search(*document);
    FillRow(search, 0, "Pages", "Modification Date", "Equals", "25.12.1996");
    Click(C(search, wxID_OK));
    EXPECT_EQ(search.Finish(), wxID_OK);
    ASSERT_TRUE(search.results);
    EXPECT_EQ(Urls(*search.results), (std::vector<std::string>{"http://www.example.com/about.html"}));
  }
  // A second opening checks the other direction: the remembered date is turned back into text in
  // the same format.
  OpenSearch search(*document);
  EXPECT_EQ(OnUi([&] { return search.Control<wxTextCtrl>(CSearchDlg::kValue1)->GetValue(); }),
            "25.12.1996");
  // Options outlast the test and SetUp does not reset them, while other tests type dates such as
  // 12/25/96. So the slash format is put back here.
  OnUi([] {
    SetOption(kOptDateSeparator, kOptText, "/");
    SetOption(kOptShortDateFormat, kOptText, "M/d/yy");
    ForgetShortDateFormat();
    return 0;
  });
}

TEST_F(SearchDialog, KeysReachTheControlsInTheTemplatesOrder) {
  OpenSearch search(*document);
  ToAdvanced(search);
  if (::testing::Test::HasFatalFailure()) return;
  // Both rows get a text field, so that each shows an enabled edit and a Match Case box. The
  // mnemonics and the Tab order below count on all of these.
  FillRow(search, 0, "Pages", "Title", "Contains", "x");
  FillRow(search, 1, "Pages", "Title", "Contains", "y");
  // Mnemonics of the labels reach the control after them.
  const struct {
    char key;
    int control;
  } mnemonics[] = {
      {'e', CSearchDlg::kScope},     {'d', CSearchDlg::kModifier1}, {'x', CSearchDlg::kValue1},
      {'t', CSearchDlg::kType2},     {'i', CSearchDlg::kField2},    {'r', CSearchDlg::kModifier2},
      {'n', CSearchDlg::kValue2},
  };
  // A key press is handled later, so each one is waited for before the next is sent. A slow change
  // of focus then cannot be taken for that of another key.
  for (const auto& m : mnemonics) {
    PressKey(m.key, wxMOD_ALT);
    EXPECT_TRUE(WaitFor([&] { return FocusedControl(search.Dialog()) == C(search, m.control); }))
        << "Alt+" << m.key;
  }
  PressKey('m', wxMOD_ALT);
  // The box starts unticked in a first use, so a single press has to leave it ticked.
  EXPECT_TRUE(UiWaitFor([&] { return search.Control<wxCheckBox>(CSearchDlg::kMatchCase1)->GetValue(); }))
      << "Alt+M ticks Match Case";
  PressKey('c', wxMOD_ALT);

  EXPECT_TRUE(UiWaitFor([&] { return search.Control<wxCheckBox>(CSearchDlg::kMatchCase2)->GetValue(); }))
      << "Alt+C ticks the second Match Case";

  // Tab walks the controls as the template lists them.
  OnUi([&] { return C(search, CSearchDlg::kScope)->SetFocus(), 0; });
  // Begins with the control after the scope, which was given the focus just above, and ends with
  // the mode button.
  const std::vector<int> order = {
      CSearchDlg::kType1,     CSearchDlg::kField1,    CSearchDlg::kModifier1,
      CSearchDlg::kValue1,    CSearchDlg::kMatchCase1, CSearchDlg::kCombine,
      CSearchDlg::kType2,     CSearchDlg::kField2,    CSearchDlg::kModifier2,
      CSearchDlg::kValue2,    CSearchDlg::kMatchCase2, wxID_OK,
      wxID_CANCEL,            CSearchDlg::ModeButtonId(),
  };
  for (int id : order) {
    PressKey(WXK_TAB);
    EXPECT_TRUE(WaitFor([&] { return FocusedControl(search.Dialog()) == C(search, id); }))
        << "Tab to " << id;
  }

  // Alt+B goes back to Basic, Alt+A to Advanced.
  PressKey('b', wxMOD_ALT);
  // The same button serves both keys because its label changes with the mode: "<< &Basic" answers
  // to Alt+B and "&Advanced >>" to Alt+A. Alt+A is therefore sent only once Basic is reached.
  EXPECT_TRUE(UiWaitFor([&] { return !Dialog(search)->IsAdvanced(); }));
  WaitForLayout(search.Dialog());
  Screenshot(search.Dialog(), "basic-by-key");
  PressKey('a', wxMOD_ALT);
  EXPECT_TRUE(UiWaitFor([&] { return Dialog(search)->IsAdvanced(); }));
  // Escape ends the dialog, so Finish() returns instead of waiting for a dialog that stays open.
  PressKey(WXK_ESCAPE);
  EXPECT_EQ(search.Finish(), wxID_CANCEL);
}

}  // namespace
