// The handlers' rules: which item operations a draw request calls for each
// action and state, where, and how measuring, comparing and the text
// operations of the lists behave; the family's classes are known to wx's
// dynamic creation.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/owner_draw_combo.h"
#include "controls/owner_draw_list.h"
#include "frame/main_frame.h"
#include "gui_app.h"

namespace {

using namespace gui;

// An item that records what it is asked to do.
class RecordingItem : public COwnerDrawItem {
 public:
  // Keeps a reference to the caller's list, so the list has to outlive the item.
  explicit RecordingItem(std::vector<std::string>& calls) : COwnerDrawItem(0), calls_(calls) {}
  void Measure(wxWindow*, int& width, int& height) override {
    calls_.push_back("Measure");
    // The height of 30 differs from BareHandler's 99, so the resulting height tells which of the
    // two did the measuring.
    width = 40;
    height = 30;
  }
  void Draw(wxWindow*, wxDC&, const wxRect& rect) override { Note("Draw", rect); }
  void DrawSelected(wxWindow*, wxDC&, const wxRect& rect) override { Note("DrawSelected", rect); }
  void DrawFocus(wxDC&, const wxRect& rect, bool on) override {
    Note(on ? "DrawFocus(on)" : "DrawFocus(off)", rect);
  }
  void Erase(wxDC&, const wxRect& rect) override { Note("Erase", rect); }

 private:
  void Note(const char* what, const wxRect& rect) {
    // Only the left edge and the width are noted, as in "Draw@11,29"; a change of the top or the
    // height would not show in the expected calls.
    calls_.push_back(std::string(what) + "@" + std::to_string(rect.x) + "," +
                     std::to_string(rect.width));
  }
  std::vector<std::string>& calls_;
};

// A handler without a window: only the request rules matter here.
class BareHandler : public COwnerDrawHandler {
 public:
  // Stands for the control's default height: a request that comes back with 99 was not measured by
  // its item.
  void DefaultMeasureItem(ODMeasureRequest& request) override { request.height = 99; }
  wxWindow* GetControl() override { return nullptr; }
  int GetCount() override { return 0; }
  int GetCurSel() override { return -1; }
  int SetCurSel(int) override { return -1; }
  int AddItem(std::unique_ptr<COwnerDrawItem>) override { return -1; }
  int DeleteString(int) override { return -1; }
  COwnerDrawItem* GetItem(int) override { return nullptr; }
  int GetTopIndex() override { return 0; }
  int GetItemRect(int, wxRect&) override { return 0; }
};

// The action says what changed and the state says how the entry is now. Requests cover x 10 with
// width 30. The item's drawing is expected one pixel further in with the same right edge, 11 + 29
// = 40, while the focus rectangle keeps the full width and ends at 41. Losing the selection erases
// before it draws again; with all actions at once, each operation is still called a single time.
TEST(OwnerDrawHandler, DrawsEachActionAndStateWithTheRightItemOperations) {
  constexpr unsigned kDrawEntire = ODAction::kDrawEntire, kSelect = ODAction::kSelect,
                     kFocusAction = ODAction::kFocus, kSelected = ODState::kSelected,
                     kFocus = ODState::kFocus;
  struct Case {
    const char* name;
    int itemId;
    bool withItem;
    unsigned action, state;
    std::vector<std::string> calls;
  } cases[] = {
      {"no entry", -1, true, kDrawEntire, kFocus, {}},
      {"an entry without an item", 0, false, kDrawEntire, kSelected, {}},
      {"whole, plain", 0, true, kDrawEntire, 0, {"Draw@11,29"}},
      {"whole, selected", 0, true, kDrawEntire, kSelected, {"Draw@11,29", "DrawSelected@11,29"}},
      {"selected now", 0, true, kSelect, kSelected, {"DrawSelected@11,29"}},
      {"no longer selected", 0, true, kSelect, 0, {"Erase@11,29", "Draw@11,29"}},
      {"whole, with the focus",
       0,
       true,
       kDrawEntire,
       kFocus,
       {"Draw@11,29", "DrawFocus(on)@11,30"}},
      {"the focus comes", 0, true, kFocusAction, kFocus, {"DrawFocus(on)@11,30"}},
      {"the focus goes", 0, true, kFocusAction, 0, {"DrawFocus(off)@11,30"}},
      {"everything",
       3,
       true,
       kDrawEntire | kSelect | kFocusAction,
       kSelected | kFocus,
       {"Draw@11,29", "DrawSelected@11,29", "DrawFocus(on)@11,30"}},
  };
  OnUi([&] {
    // A memory DC needs a bitmap to draw on. Declared before the DC, the bitmap also outlives it.
    wxBitmap canvas(64, 32);
    wxMemoryDC dc(canvas);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::string> calls;
      // A new item and handler for each case, so no remembered state or call carries over from the
      // case before.
      RecordingItem item(calls);
      BareHandler handler;
      ODDrawRequest request;
      request.itemId = c.itemId;
      request.item = c.withItem ? &item : nullptr;
      request.action = c.action;
      request.state = c.state;
      request.dc = &dc;
      request.rect = wxRect(10, 0, 30, 20);
      handler.DrawItem(request);
      EXPECT_EQ(calls, c.calls);
      // The handler's current state is checked only for requests that reach an item; the first two
      // cases stop before that.
      if (c.withItem && c.itemId >= 0) {
        EXPECT_EQ(handler.CurrentItemState(), c.state);
      }
    }
    return 0;
  });
}

TEST(OwnerDrawHandler, MeasuresComparesAndDeletes) {
  OnUi([] {
    std::vector<std::string> calls;
    BareHandler handler;
    struct Case {
      const char* name;
      bool fixed;
      int itemId;
      int height;
      std::vector<std::string> calls;
    } cases[] = {
        {"variable heights", false, 2, 30, {"Measure"}},
        {"fixed heights", true, 2, 99, {}},
        {"no entry", false, -1, 99, {}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // One list serves all cases, so calls of the case before must go first.
      calls.clear();
      auto item = std::make_unique<RecordingItem>(calls);
      handler.SetFixedHeightStyle(c.fixed);
      // Neither 0 nor 17 is an expected height, so a request that the handler leaves untouched
      // fails the check.
      ODMeasureRequest request{c.itemId, item.get(), 0, 17};
      handler.MeasureItem(request);
      EXPECT_EQ(request.height, c.height);
      EXPECT_EQ(calls, c.calls);
    }

    CODTextItem pages("pages", COwnerDrawItem::kOwnsText), images("Images", 0);
    // A positive answer puts the first item after the second, a negative one before it; wxLB_SORT
    // builds on this order in the next test.
    EXPECT_GT(handler.CompareItem({&pages, &images}), 0);
    EXPECT_LT(handler.CompareItem({&images, &pages}), 0);
    EXPECT_EQ(handler.CompareItem({&pages, &pages}), 0);
    EXPECT_GT(handler.CompareItem({&pages, nullptr}), 0) << "any item sorts after none";

    // Other check items may be alive already, so the count is compared with this starting value
    // and not with zero.
    const int live = CODCheckItem::LiveCount();
    ODDeleteRequest gone{0, std::make_unique<CODCheckItem>("Links")};
    EXPECT_EQ(CODCheckItem::LiveCount(), live + 1);
    handler.DeleteItem(gone);
    // The request owns its item. The null pointer alone would also fit an item that was merely let
    // go; the live count below shows that it was destroyed.
    EXPECT_EQ(gone.item, nullptr);
    EXPECT_EQ(CODCheckItem::LiveCount(), live);
    return 0;
  });
}

TEST(OwnerDrawHandler, FindsSelectsAndEnablesByText) {
  OnUi([] {
    auto* dialog = new wxDialog(TheMainFrame(), wxID_ANY, "Texts");
    auto* list = new CODStringListBox(dialog, wxID_ANY, wxDefaultPosition, wxSize(200, 120),
                                      wxLB_SORT | wxBORDER_SIMPLE);
    EXPECT_EQ(list->AddStrings({"Pages", "images", "Gateways", "Page forms"}), 4);
    // Sorted by CompareItem, without regard to case.
    std::vector<wxString> texts;
    for (int i = 0; i < list->GetCount(); ++i) {
      wxString text;
      list->GetText(i, text);
      texts.push_back(text);
    }
    // With case counted, "images" would come last, since capitals sort before small letters. "Page
    // forms" precedes "Pages" because a space sorts before "s".
    EXPECT_EQ(texts, (std::vector<wxString>{"Gateways", "images", "Page forms", "Pages"}));
    wxString none = "x";
    // The list has no entry 9. The earlier "x" shows that the text is cleared and not just left
    // alone.
    list->GetText(9, none);
    EXPECT_EQ(none, "");

    EXPECT_EQ(list->SelectString("Pages"), 3);
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->SelectString("pages"), -1) << "selecting takes the exact text";
    // The first argument is the entry where the search starts, itself included: from 0 the first
    // hit is "images" at 1, and from 2 it is "Page forms" at 2.
    EXPECT_EQ(list->FindSubstring(0, "age"), 1);
    EXPECT_EQ(list->FindSubstring(2, "age"), 2);
    EXPECT_EQ(list->FindSubstring(0, "AGE"), -1) << "finding is case-sensitive";

    // The key never enters the list, so the entry to disable has to be found by comparing and not
    // by its address. Sorting has put "Gateways" at place 0.
    const CODTextItem key("Gateways", COwnerDrawItem::kOwnsText);
    EXPECT_EQ(list->EnableItem(key, false), 0);
    EXPECT_FALSE(list->GetItem(0)->IsEnabled());
    EXPECT_EQ(list->EnableItem(CODTextItem("Servers", 0), false), -1);

    auto* pictures = new CODBitmapListBox(dialog, wxID_ANY);
    // Set before the strings are added, as the items made from them take this picture.
    pictures->SetDefaultBitmap(LoadCheckBitmap());
    EXPECT_EQ(pictures->AddStrings({"Links"}), 1);
    auto* picture = dynamic_cast<CODBitmapItem*>(pictures->GetItem(0));
    EXPECT_NE(picture, nullptr);
    // An ASSERT cannot be used in a lambda that returns a value, so a plain test keeps a failed
    // cast from being dereferenced.
    if (picture) {
      EXPECT_EQ(picture->GetStateCount(), 2);
      EXPECT_EQ(picture->CellWidth(), 12);
    }
    dialog->Destroy();
    return 0;
  });
}

TEST(OwnerDrawHandler, EveryControlClassIsKnownToDynamicCreation) {
  const char* const names[] = {"COwnerDrawListBox",  "CODStringListBox",   "CODBitmapListBox",
                               "CODCheckBoxListBox", "COwnerDrawComboBox", "CODStringComboBox",
                               "CODBitmapComboBox"};
  OnUi([&] {
    for (const char* name : names) {
      SCOPED_TRACE(name);
      // Only the default constructor runs, so no window is created on the screen and the object
      // can simply be deleted.
      std::unique_ptr<wxObject> made(wxCreateDynamicObject(name));
      EXPECT_NE(made, nullptr);
      if (!made) continue;
      EXPECT_TRUE(made->IsKindOf(wxClassInfo::FindClass("wxWindow")));
      // The dynamic_cast asks the C++ type itself, so it finds the handler base whether or not
      // wx's class information lists it.
      EXPECT_NE(dynamic_cast<COwnerDrawHandler*>(made.get()), nullptr);
    }
    std::unique_ptr<wxObject> check(wxCreateDynamicObject("CODCheckBoxListBox"));
    EXPECT_TRUE(check && check->IsKindOf(wxCLASSINFO(CODBitmapListBox)));
    return 0;
  });
}

}  // namespace
