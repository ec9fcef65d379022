// The check list of the options dialogs as its user meets it: clicks on an
// entry's text and on its check cell, double clicks, keys, scrolling; what
// it shows when disabled or empty; SetCheckAll; the horizontal extent; the
// life of its items.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/owner_draw_list.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "support.h"

namespace {

using namespace gui;

constexpr int kListId = 1062;
// Fewer rows than the eight entries of kStates, so a list filled from it can scroll.
constexpr int kVisibleRows = 5;
const char* const kTexts[] = {"Pages",    "Images", "Gateways", "Media",
                              "Internet", "Links",  "Servers",  "Forms"};

// A dialog of the program with a check list, a button after it that also
// serves as a probe (its click shows that the input before it was taken),
// and OK and Cancel.
struct CheckListDialog {
  wxDialog* dialog = nullptr;
  CODCheckBoxListBox* list = nullptr;
  wxButton* probe = nullptr;
  // Seen on the user-interface thread.
  std::vector<int> notices;
  int probes = 0;
  std::vector<int> buttons;  // ids of the dialog's buttons that were pressed

  explicit CheckListDialog(const std::vector<int>& states, long style = wxBORDER_SIMPLE,
                           int width = 220) {
    OnUi([&] {
      dialog =
          new wxDialog(TheMainFrame(), wxID_ANY, "Display Options", wxPoint(40, 40), wxDefaultSize);
      auto* sizer = new wxBoxSizer(wxVERTICAL);
      list = new CODCheckBoxListBox(dialog, kListId, wxDefaultPosition, wxDefaultSize, style);
      // The texts repeat after eight entries, so entry 8 would be "Pages" again.
      for (std::size_t i = 0; i < states.size(); ++i)
        list->AddCheckItem(kTexts[i % 8], static_cast<int>(0x100 + i), states[i]);
      const int rowHeight = list->GetCharHeight() + 2;
      list->SetMinSize(list->FromDIP(wxSize(width, 0)) + wxSize(0, kVisibleRows * rowHeight));
      sizer->Add(list, 0, wxALL, 8);
      probe = new wxButton(dialog, wxID_ANY, "Probe");
      sizer->Add(probe, 0, wxALL, 8);
      sizer->Add(dialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
      dialog->SetSizerAndFit(sizer);
      // Notes the index of the entry in each notice, in order of arrival, so tests can check both
      // the number and the sequence.
      dialog->Bind(EVT_OD_CHECK_CHANGED, [this](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), kListId);
        notices.push_back(event.GetInt());
      });
      probe->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++probes; });
      // The handlers for OK and Cancel do not skip the event, so the dialog's own handling does
      // not run and the window stays open. One dialog can therefore take Enter and then Escape.
      dialog->Bind(
          wxEVT_BUTTON, [this](wxCommandEvent& event) { buttons.push_back(event.GetId()); },
          wxID_OK);
      dialog->Bind(
          wxEVT_BUTTON, [this](wxCommandEvent& event) { buttons.push_back(event.GetId()); },
          wxID_CANCEL);
      dialog->Show();
      return 0;
    });
    // Pointer and key input goes to what is on the screen, so the constructor does not return
    // before it has waited for the dialog to be shown and mapped.
    EXPECT_TRUE(UiWaitFor([this] { return dialog->IsShownOnScreen(); }));
    EXPECT_TRUE(WaitUntilMapped(dialog));
  }
  ~CheckListDialog() {
    OnUi([this] {
      dialog->Destroy();
      return 0;
    });
  }

  // A point on the screen at `x` in entry `index`'s row, where it is now.
  wxPoint RowPoint(int index, int x) {
    // The row is looked up at the time of the call, so the point takes any scrolling into account,
    // but it goes stale if the list scrolls afterwards.
    return OnUi([&] {
      wxRect row;
      list->GetItemRect(index, row);
      return list->ClientToScreen(wxPoint(row.x + x, row.y + row.height / 2));
    });
  }
  wxPoint TextPoint(int index) { return RowPoint(index, 70); }
  // The middle of the check box picture (drawn 2 pixels into the row).
  wxPoint CellPoint(int index) {
    // With a cell 16 pixels wide the point lies 2 + 8 = 10 pixels into the row.
    const int cell = OnUi([&] { return list->GetCheckItem(index)->CellWidth(); });
    return RowPoint(index, 2 + cell / 2);
  }

  void Focus() {
    MovePointerTo(CentreOf(list));  // the keyboard follows the pointer without a window manager
    OnUi([this] {
      list->SetFocus();
      return 0;
    });
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(UiWaitFor([this] { return wxWindow::FindFocus() == list; }));
  }

  // Waits until the input sent so far has been taken and the notices it
  // queued have arrived.
  void Settle() {
    // The click on the probe is queued behind the earlier input, so once the count has grown that
    // input has been handled. Without this, a test that expects no change could pass merely by
    // looking too early.
    const int before = OnUi([this] { return probes; });
    Click(probe);
    ASSERT_TRUE(UiWaitFor([&] { return probes > before; }));
    Flush();
  }
  static void Flush() {
    // Each OnUi comes back only after the user-interface thread has run it, so three in a row give
    // queued notices three chances to be delivered.
    for (int i = 0; i < 3; ++i) OnUi([] { return 0; });
  }

  std::vector<int> States() {
    return OnUi([this] {
      std::vector<int> states;
      for (int i = 0; i < list->GetCount(); ++i)
        states.push_back(list->GetCheckItem(i)->GetState());
      return states;
    });
  }
  int Selected() {
    return OnUi([this] { return list->GetCurSel(); });
  }
  std::vector<int> Notices() {
    return OnUi([this] { return notices; });
  }
};

const std::vector<int> kStates = {0, 1, 0, 0, 1, 0, 0, 0};

TEST(CheckList, TakesClicksAndKeysAsItsUserMeansThem) {
  enum class Act { kClickText, kClickCell, kDoubleClickCell, kKey };
  // The distance of a page down depends on the rows that fit, so that case asks only for a
  // selection further down than before.
  constexpr int kLater = -2;  // any entry after the one selected before
  struct Case {
    const char* name;
    int selectedBefore;
    int scrollLines;  // scrolled down with the scroll bar first
    Act act;
    int entry;
    int key;
    int selectedAfter;
    // Entries whose state differs at the end, not each toggle on the way. The double click on
    // entry 3 takes it from 0 to 1 and back to 0, so this is empty while notices holds 3 twice.
    std::vector<int> toggled;
    std::vector<int> notices;
  } cases[] = {
      {"a click on the text selects without toggling", -1, 0, Act::kClickText, 1, 0, 1, {}, {}},
      {"a click on the cell of an unselected entry toggles it at once",
       -1,
       0,
       Act::kClickCell,
       2,
       0,
       2,
       {2},
       {2}},
      {"a click on the cell of the selected entry toggles it",
       4,
       0,
       Act::kClickCell,
       4,
       0,
       4,
       {4},
       {4}},
      {"a double click on the cell leaves the check as it was",
       -1,
       0,
       Act::kDoubleClickCell,
       3,
       0,
       3,
       {},
       {3, 3}},
      {"space without a selection does nothing", -1, 0, Act::kKey, -1, WXK_SPACE, -1, {}, {}},
      {"space toggles the selected entry", 1, 0, Act::kKey, -1, WXK_SPACE, 1, {1}, {1}},
      {"another character does nothing at all", 0, 0, Act::kKey, -1, 'g', 0, {}, {}},
      {"the down arrow moves the selection", 0, 0, Act::kKey, -1, WXK_DOWN, 1, {}, {}},
      {"page down moves the selection", 0, 0, Act::kKey, -1, WXK_PAGEDOWN, kLater, {}, {}},
      {"a cell click after scrolling toggles the entry where it is now",
       3,
       1,
       Act::kClickCell,
       3,
       0,
       3,
       {3},
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckListDialog window(kStates);  // a window of its own: no click pairs up with another's
    OnUi([&] {
      window.list->SetCurSel(c.selectedBefore);
      for (int line = 0; line < c.scrollLines; ++line) {
        // One event scrolls one line, and ProcessEvent handles it before returning, so the new
        // position holds when OnUi comes back.
        wxScrollWinEvent scroll(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
        scroll.SetEventObject(window.list);
        window.list->GetEventHandler()->ProcessEvent(scroll);
      }
      return 0;
    });
    // Proves that the list really scrolled. After one line, entry 3 is drawn in visible row 3 - 1
    // = 2; a list that had stayed put would make the click after it prove nothing about scrolling.
    if (c.scrollLines) {
      ASSERT_EQ(OnUi([&] { return window.list->GetTopIndex(); }), c.scrollLines);
    }
    switch (c.act) {
      case Act::kClickText:
        ClickAt(window.TextPoint(c.entry));
        break;
      case Act::kClickCell:
        ClickAt(window.CellPoint(c.entry));
        break;
      case Act::kDoubleClickCell: {
        // The point is worked out once beforehand, so the two clicks follow closely on the same
        // spot, as a double click needs.
        const wxPoint cell = window.CellPoint(c.entry);
        ClickAt(cell);
        ClickAt(cell);
        break;
      }
      case Act::kKey:
        window.Focus();
        PressKey(c.key);
        break;
    }
    Screenshot(window.dialog, "after-" + std::to_string(&c - cases));
    window.Settle();

    if (c.selectedAfter == kLater)
      EXPECT_GT(window.Selected(), c.selectedBefore);
    else
      EXPECT_EQ(window.Selected(), c.selectedAfter);
    std::vector<int> expected = kStates;
    // Flips 0 to 1 and 1 to 0: toggling entry 2 ticks it, while toggling entry 4, ticked in
    // kStates, clears it.
    for (int index : c.toggled) expected[index] ^= 1;
    EXPECT_EQ(window.States(), expected);
    EXPECT_EQ(window.Notices(), c.notices);
  }
}

TEST(CheckList, LeavesTabEnterAndEscapeToTheDialog) {
  CheckListDialog window(kStates);
  window.Focus();
  PressKey(WXK_TAB);
  EXPECT_TRUE(UiWaitFor([&] { return wxWindow::FindFocus() == window.probe; }))
      << "Tab does not leave the list";

  struct Case {
    int key;
    int button;
  } cases[] = {{WXK_RETURN, wxID_OK}, {WXK_ESCAPE, wxID_CANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Tab has moved the focus to the probe, and a key reaches the list only while the list has the
    // focus, so each case takes it back first.
    window.Focus();
    OnUi([&] {
      window.buttons.clear();
      return 0;
    });
    PressKey(c.key);
    // Comparing the whole vector asks for this one button and no other press beside it.
    EXPECT_TRUE(UiWaitFor([&] { return window.buttons == std::vector<int>{c.button}; }));
  }
  EXPECT_EQ(window.States(), kStates);
  EXPECT_TRUE(window.Notices().empty());
}

TEST(CheckList, PaintsTheTextsGreyWhileDisabled) {
  CheckListDialog window(kStates);
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  // Keeps the two brightness bands used below apart. With text at 0 and grey at 128, enabled text
  // must reach 30 or darker and disabled text must stay at 108 or lighter; a gap of 50 or less
  // could not tell them apart.
  ASSERT_GT(Luminance(grey) - 20, Luminance(text) + 30) << "the theme's grey is too dark to tell";
  // The texts, right of the check cells.
  const wxRect texts = OnUi([&] {
    wxRect first, last;
    window.list->GetItemRect(0, first);
    window.list->GetItemRect(kVisibleRows - 1, last);
    // Leaves out the check cells, whose pictures could be darker than the texts. With a cell of 16
    // and a client width of 200 the area starts at 20 and is 178 wide.
    const int left = 4 + window.list->GetCheckItem(0)->CellWidth();
    return wxRect(left, first.y, window.list->GetClientSize().x - left - 2,
                  last.GetBottom() - first.y);
  });

  struct Case {
    const char* name;
    bool enabled;
  } cases[] = {{"enabled", true}, {"disabled", false}, {"enabled-again", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnUi([&] {
      window.list->Enable(c.enabled);
      // Repaints at once, so the picture taken next shows the new state and not the one before.
      window.list->Update();
      return 0;
    });
    const wxImage shown = ClientPicture(window.list, c.name);
    ASSERT_TRUE(shown.IsOk());
    const int darkest = DarkestIn(shown, texts);
    if (c.enabled)
      EXPECT_LE(darkest, Luminance(text) + 30);
    else
      EXPECT_GE(darkest, Luminance(grey) - 20);
    // A blank list would pass the disabled check, since its darkest pixel is the light background.
    // More than 50 differing pixels show that texts are there.
    EXPECT_GT(PixelsUnlike(shown, texts, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)), 50)
        << "no text painted";
  }
}

TEST(CheckList, AnEmptyListPaintsNothingNotEvenAFocusFrame) {
  CheckListDialog window({});
  // A focus frame can show only while the list has the focus, so without this step the test would
  // prove nothing about it.
  window.Focus();
  const wxImage shown = ClientPicture(window.list, "empty");
  ASSERT_TRUE(shown.IsOk());
  EXPECT_EQ(PixelsUnlike(shown, wxRect(0, 0, shown.GetWidth(), shown.GetHeight()),
                         wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)),
            0);
}

TEST(CheckList, SetCheckAllAnnouncesOnlyTheEntriesItChanges) {
  struct Case {
    const char* name;
    std::vector<int> states;
    bool checked;
    std::vector<int> notices;
  } cases[] = {
      {"all-clear-cleared", {0, 0, 0}, false, {}},
      {"all-ticked-ticked", {1, 1, 1}, true, {}},
      {"mixed-ticked", {0, 1, 0}, true, {0, 2}},
      {"mixed-cleared", {0, 1, 1}, false, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckListDialog window(c.states);
    OnUi([&] {
      window.list->SetCheckAll(c.checked);
      return 0;
    });
    // Waits for at least the expected number; Flush then gives surplus notices time to arrive and
    // fail the comparison. Where none is expected this wait ends at once and Flush is the only
    // delay.
    EXPECT_TRUE(UiWaitFor([&] { return window.notices.size() >= c.notices.size(); }));
    CheckListDialog::Flush();
    EXPECT_EQ(window.Notices(), c.notices);
    EXPECT_EQ(window.States(), std::vector<int>(c.states.size(), c.checked ? 1 : 0));
    Screenshot(window.dialog, c.name);
  }
}

TEST(CheckList, TheHorizontalExtentFollowsTheWidestEntry) {
  const wxString kShort = "Pages", kLong = "Internet services of every scheme there is",
                 kMedium = "Media files and gateways";
  // The steps add all three texts and then delete the widest first. The extent must then shrink to
  // the medium text, which a list that only remembers its largest width would miss.
  struct Step {
    bool add;
    wxString text;
    wxString widest;  // empty: no entry left
  } steps[] = {
      {true, kShort, kShort},  {true, kLong, kLong},     {true, kMedium, kLong},
      {false, kLong, kMedium}, {false, kShort, kMedium}, {false, kMedium, ""},
  };
  CheckListDialog window({}, wxBORDER_SIMPLE | wxHSCROLL, 140);
  // Measures a separate item against the same list, so the expected width comes from the entry's
  // own measuring and not from a fixed number.
  auto widthOf = [&](const wxString& text) {
    return OnUi([&] {
      CODCheckItem item(text);
      int width = 0, height = 0;
      item.Measure(window.list, width, height);
      return width;
    });
  };
  // Were the two equally wide, falling back to the wrong entry after the long one is deleted would
  // go unnoticed.
  ASSERT_GT(widthOf(kMedium), widthOf(kShort));
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.add ? "add " : "delete ") + step.text.utf8_string());
    OnUi([&] {
      if (step.add) {
        window.list->AddCheckItem(step.text, 0, 0);
      } else {
        // Each text is in the list at most once, so one entry goes and the shift of the later
        // indexes does no harm.
        for (int i = 0; i < window.list->GetCount(); ++i) {
          wxString text;
          window.list->GetText(i, text);
          if (text == step.text) window.list->DeleteString(i);
        }
      }
      return 0;
    });
    const int expected = step.widest.empty() ? 0 : widthOf(step.widest);
    EXPECT_EQ(OnUi([&] { return window.list->GetHorizontalExtent(); }), expected);
    // The scroll bar spans the extent while the entries are wider than the list.
    const int client = OnUi([&] { return window.list->GetClientSize().x; });
    const int range = OnUi([&] { return window.list->GetScrollRange(wxHORIZONTAL); });
    const int thumb = OnUi([&] { return window.list->GetScrollThumb(wxHORIZONTAL); });
    // A range greater than the thumb means there is something to scroll. An extent of 300 in a
    // client width of 140 needs it; an extent of 100 does not.
    EXPECT_EQ(range > thumb, expected > client);
    if (expected > client) {
      EXPECT_EQ(range, expected);
    }
    // Tried only while the long entry is in the list. Dragging the thumb to 40 must move the rows
    // 40 pixels to the left, so the row's x becomes -40.
    if (step.text == kLong && step.add) {
      OnUi([&] {
        wxScrollWinEvent scroll(wxEVT_SCROLLWIN_THUMBTRACK, 40, wxHORIZONTAL);
        scroll.SetEventObject(window.list);
        window.list->GetEventHandler()->ProcessEvent(scroll);
        return 0;
      });
      EXPECT_EQ(OnUi([&] {
                  wxRect row;
                  window.list->GetItemRect(0, row);
                  return row.x;
                }),
                -40);
      Screenshot(window.dialog, "scrolled-sideways");
    }
  }

  // Lists that keep no widths: one without a horizontal scroll bar, and the
  // plain owner-draw list.
  const int extents = OnUi([&] {
    auto* plain = new CODCheckBoxListBox(window.dialog, wxID_ANY);
    auto* any =
        new COwnerDrawListBox(window.dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL);
    plain->AddCheckItem(kLong, 0, 0);
    any->AddItem(std::make_unique<CODTextItem>(kLong, COwnerDrawItem::kOwnsText));
    // Widths are not negative, so a sum of 0 means that both lists report 0.
    const int sum = plain->GetHorizontalExtent() + any->GetHorizontalExtent();
    plain->Destroy();
    any->Destroy();
    return sum;
  });
  EXPECT_EQ(extents, 0);
}

// A check item that notes its own deletion.
class CountedCheck : public CODCheckItem {
 public:
  // Keeps a reference to the caller's map, which must therefore outlive the item. The destructor
  // adds to the count under the item's id, so a second deletion would show as 2.
  CountedCheck(const wxString& text, std::map<int, int>& deletions, int id)
      : CODCheckItem(text), deletions_(deletions), id_(id) {}
  ~CountedCheck() override { ++deletions_[id_]; }

 private:
  std::map<int, int>& deletions_;
  int id_;
};

TEST(CheckList, DeletesEveryItemOnceAndTheSharedPictureWithTheLast) {
  // Lists of earlier tests go at idle time.
  ASSERT_TRUE(UiWaitFor([] { return CODCheckItem::LiveCount() == 0; }));
  std::map<int, int> deletions;  // touched on the user-interface thread only
  auto window = std::make_unique<CheckListDialog>(std::vector<int>{});
  OnUi([&] {
    for (int id = 0; id < 4; ++id)
      window->list->AddItem(std::make_unique<CountedCheck>(kTexts[id], deletions, id));
    return 0;
  });
  EXPECT_EQ(OnUi([] { return CODCheckItem::LiveCount(); }), 4);
  EXPECT_TRUE(OnUi([] { return CODCheckItem::SharedBitmapLoaded(); }));
  Screenshot(window->dialog, "filled");

  // Indexes shift as entries go. From ids 0 1 2 3, deleting index 1 removes id 1, adding gives 0 2
  // 3 4, and deleting index 0 removes id 0. Ids 2, 3 and 4 stay.
  OnUi([&] {
    window->list->DeleteString(1);
    window->list->AddItem(std::make_unique<CountedCheck>("Fifth", deletions, 4));
    window->list->DeleteString(0);
    return 0;
  });
  EXPECT_EQ(OnUi([&] { return deletions; }), (std::map<int, int>{{0, 1}, {1, 1}}));
  EXPECT_EQ(OnUi([&] { return window->list->GetCount(); }), 3);

  window.reset();  // the dialog goes, with its list
  // Destroy on a dialog only schedules the deletion, so the items are still alive for a while
  // after reset. The wait also keeps the local map in place until the last destructor has written
  // to it.
  ASSERT_TRUE(UiWaitFor([] { return CODCheckItem::LiveCount() == 0; }));
  EXPECT_EQ(OnUi([&] { return deletions; }),
            (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  // The picture must go with the last item; while items were alive it had to be loaded.
  EXPECT_FALSE(OnUi([] { return CODCheckItem::SharedBitmapLoaded(); }));
}

}  // namespace
