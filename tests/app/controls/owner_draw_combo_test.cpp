// The three owner-drawn combos: filled with items, their field and list
// drawn by the items, an entry chosen in the list with the mouse, and every
// item deleted exactly once whichever way its entry goes.
#include "controls/owner_draw_combo.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "frame/main_frame.h"
#include "gui_app.h"
#include "support.h"

namespace {

using namespace gui;

// What happened to the items, by item number (user-interface thread).
struct ItemLog {
  std::map<int, int> draws;
  std::map<int, int> deletions;
};

// An item of kind `Base` that notes its drawing and its deletion.
template <class Base>
class Logged : public Base {
 public:
  template <class... Args>
  Logged(ItemLog& log, int id, Args&&... args)
      : Base(std::forward<Args>(args)...), log_(log), id_(id) {}
  ~Logged() override { ++log_.deletions[id_]; }
  void Draw(wxWindow* control, wxDC& dc, const wxRect& rect) override {
    ++log_.draws[id_];
    Base::Draw(control, dc, rect);
  }

 private:
  ItemLog& log_;
  int id_;
};

const char* const kTexts[] = {"Pages", "Images", "Gateways", "Media", "Links"};

std::unique_ptr<COwnerDrawItem> TextItem(ItemLog& log, int id) {
  return std::make_unique<Logged<CODTextItem>>(log, id, kTexts[id], COwnerDrawItem::kOwnsText);
}

std::unique_ptr<COwnerDrawItem> PictureItem(ItemLog& log, int id) {
  auto item = std::make_unique<Logged<CODBitmapItem>>(log, id, kTexts[id], LoadCheckBitmap(), 2,
                                                      COwnerDrawItem::kOwnsText);
  item->SetState(id % 2);
  return item;
}

// One combo in a dialog of its own.
struct ComboDialog {
  wxDialog* dialog = nullptr;
  wxOwnerDrawnComboBox* combo = nullptr;
  COwnerDrawHandler* handler = nullptr;
  std::vector<int> chosen;  // wxEVT_COMBOBOX selections (user-interface thread)

  template <class Combo>
  static ComboDialog Make() {
    ComboDialog made;
    OnUi([&] {
      made.dialog = new wxDialog(TheMainFrame(), wxID_ANY, "Combo", wxPoint(60, 60), wxDefaultSize);
      auto* combo = new Combo(made.dialog, 1070, wxDefaultPosition, wxSize(200, -1));
      made.combo = combo;
      made.handler = combo;
      auto* sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(combo, 0, wxALL, 12);
      made.dialog->SetSizerAndFit(sizer);
      made.dialog->Show();
      return 0;
    });
    return made;
  }
  void Bind() {
    OnUi([this] {
      combo->Bind(wxEVT_COMBOBOX,
                  [this](wxCommandEvent& event) { chosen.push_back(event.GetInt()); });
      return 0;
    });
  }
  void Destroy() {
    OnUi([this] {
      dialog->Destroy();
      return 0;
    });
  }
};

// The list window of a combo's drop-down part (made when first shown).
wxVListBox* PopupList(wxOwnerDrawnComboBox* combo) {
  return OnUi([&]() -> wxVListBox* {
    wxComboPopup* popup = combo->GetPopupControl();
    return popup ? dynamic_cast<wxVListBox*>(popup->GetControl()) : nullptr;
  });
}

TEST(OwnerDrawCombo, EachKindDrawsSelectsAndDeletesItsItems) {
  struct Kind {
    const char* name;
    std::function<ComboDialog()> make;
    std::function<std::unique_ptr<COwnerDrawItem>(ItemLog&, int)> item;
  } kinds[] = {
      {"plain", [] { return ComboDialog::Make<COwnerDrawComboBox>(); }, TextItem},
      {"string", [] { return ComboDialog::Make<CODStringComboBox>(); }, TextItem},
      {"bitmap", [] { return ComboDialog::Make<CODBitmapComboBox>(); }, PictureItem},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    ItemLog log;  // user-interface thread
    ComboDialog window = kind.make();
    window.Bind();
    OnUi([&] {
      for (int id = 0; id < 3; ++id) EXPECT_EQ(window.handler->AddItem(kind.item(log, id)), id);
      window.handler->SetCurSel(1);
      return 0;
    });
    ASSERT_TRUE(UiWaitFor([&] { return window.dialog->IsShownOnScreen(); }));
    ASSERT_TRUE(WaitUntilMapped(window.dialog));
    EXPECT_EQ(OnUi([&] { return window.handler->GetCount(); }), 3);
    EXPECT_FALSE(OnUi([&] { return window.handler->HasFixedHeightStyle(); }));

    // The field shows the selected entry, drawn by its own item.
    ASSERT_TRUE(UiWaitFor([&] {
      window.combo->Update();
      return log.draws[1] > 0;
    }));
    EXPECT_EQ(OnUi([&] { return log.draws[0] + log.draws[2]; }), 0);
    const wxImage field = ClientPicture(window.combo, std::string(kind.name) + "-field");
    ASSERT_TRUE(field.IsOk());
    // Text (dark, or light on the highlight while the combo has the focus)
    // on the colour of the field's empty right part.
    const int middle = field.GetHeight() / 2;
    const wxColour empty(field.GetRed(field.GetWidth() * 3 / 5, middle),
                         field.GetGreen(field.GetWidth() * 3 / 5, middle),
                         field.GetBlue(field.GetWidth() * 3 / 5, middle));
    EXPECT_GT(PixelsUnlike(field, wxRect(4, 2, field.GetWidth() / 2, field.GetHeight() - 4), empty),
              40)
        << "no text in the field";

    // The list: every entry drawn; the user picks the third.
    OnUi([&] {
      window.combo->Popup();
      return 0;
    });
    ASSERT_TRUE(UiWaitFor([&] { return window.combo->IsPopupShown(); }));
    wxVListBox* list = PopupList(window.combo);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntilMapped(list));
    ASSERT_TRUE(UiWaitFor([&] {
      list->Update();
      return log.draws[0] > 0 && log.draws[2] > 0;
    }));
    Screenshot(list, std::string(kind.name) + "-list");
    const wxPoint third = OnUi([&] {
      const wxRect row = list->GetItemRect(2);
      return list->ClientToScreen(wxPoint(row.x + 30, row.y + row.height / 2));
    });
    ClickAt(third);
    ASSERT_TRUE(UiWaitFor([&] { return window.chosen == std::vector<int>{2}; }));
    EXPECT_EQ(OnUi([&] { return window.handler->GetCurSel(); }), 2);
    EXPECT_FALSE(OnUi([&] { return window.combo->IsPopupShown(); }));
    Screenshot(window.dialog, std::string(kind.name) + "-chosen");

    // Every way an entry goes deletes its item once.
    OnUi([&] {
      EXPECT_EQ(window.handler->DeleteString(0), 2);
      EXPECT_EQ(log.deletions, (std::map<int, int>{{0, 1}}));
      window.combo->Clear();
      EXPECT_EQ(window.handler->GetCount(), 0);
      EXPECT_EQ(log.deletions, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
      window.handler->AddItem(kind.item(log, 3));
      window.handler->AddItem(kind.item(log, 4));
      window.combo->Delete(1);
      return 0;
    });
    window.Destroy();
    ASSERT_TRUE(UiWaitFor([&] { return log.deletions.count(3) == 1; }));
    EXPECT_EQ(OnUi([&] { return log.deletions; }),
              (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  }
}

TEST(OwnerDrawCombo, TheFixedItemHeightIsZeroUntilItsCreatorSetsIt) {
  ComboDialog window = ComboDialog::Make<CODStringComboBox>();
  auto* combo = OnUi([&] { return static_cast<CODStringComboBox*>(window.combo); });
  EXPECT_EQ(OnUi([&] { return combo->GetFixedItemHeight(); }), 0);
  OnUi([&] {
    combo->SetFixedHeightStyle(true);
    EXPECT_EQ(combo->AddStrings({"Pages", "Images", "Gateways"}), 3);
    return 0;
  });
  int lineHeight = 0;
  auto rowHeightShown = [&] {
    OnUi([&] {
      combo->Popup();
      return 0;
    });
    EXPECT_TRUE(UiWaitFor([&] { return combo->IsPopupShown(); }));
    wxVListBox* list = PopupList(combo);
    const int height = OnUi([&] {
      lineHeight = list->GetCharHeight();
      return list->GetItemRect(0).height;
    });
    OnUi([&] {
      combo->Dismiss();
      return 0;
    });
    EXPECT_TRUE(UiWaitFor([&] { return !combo->IsPopupShown(); }));
    return height;
  };
  // 0: the list's own height for a line.
  EXPECT_EQ(rowHeightShown(), lineHeight);
  OnUi([&] {
    combo->SetFixedItemHeight(30);
    return 0;
  });
  EXPECT_EQ(rowHeightShown(), 30);
  EXPECT_EQ(OnUi([&] { return combo->SelectString("Gateways"); }), 2);
  EXPECT_EQ(OnUi([&] { return combo->FindSubstring(1, "ages"); }), 1);
  window.Destroy();
}

}  // namespace
